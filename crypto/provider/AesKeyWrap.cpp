// AES key wrap and unwrap (RFC 3394) with the default integrity value.
#include "crypto/provider/Aes.h"

#include "crypto/provider/AesCipher.h"
#include "crypto/provider/Memory.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint8_t kDefaultIv[8] = {0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6};

void xorCounter(uint8_t* a, uint64_t t) {
    for (int i = 7; i >= 0; --i, t >>= 8) a[i] ^= static_cast<uint8_t>(t);
}

// Checks shared by both directions, in their order; returns the needed output length in `need`.
uint32_t checkWrap(bool wrap, _kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLen,
                   uint8_t* out, uint32_t* need) {
    if (params == nullptr) return RC_PARAMS_MISSING;
    if (key == nullptr) return RC_KEY_MISSING;
    if (in == nullptr) return RC_INPUT_MISSING;
    if (outLen == nullptr) return RC_OUTPUT_LENGTH_MISSING;
    *need = wrap ? inLen + 8 : (inLen >= 8 ? inLen - 8 : 0);
    if (out == nullptr) return RC_SUCCESS;
    if (inLen == 0 || inLen % 8 != 0 || inLen < (wrap ? 16u : 24u)) return RC_INPUT_LENGTH_INVALID;
    if (*outLen < *need) {
        *outLen = *need;
        return RC_OUTPUT_TOO_SMALL;
    }
    const AesKey* k = reinterpret_cast<const AesKey*>(key);
    bool usable = wrap ? (k->tag == AES_TAG_KEY_ENCRYPT || k->tag == AES_TAG_KEY_BOTH)
                       : (k->tag == AES_TAG_KEY_DECRYPT || k->tag == AES_TAG_KEY_BOTH);
    if (!usable) return RC_KEY_INVALID;
    const AesParams* p = reinterpret_cast<const AesParams*>(params);
    if (p->tag != AES_TAG_PARAMS) return RC_PARAMS_INVALID;
    if ((p->mode & 0x7F) != AES_MODE_KEY_WRAP) return RC_MODE_UNSUPPORTED;
    return RC_SUCCESS;
}

}  // namespace

uint32_t husw_AESKeyWrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLen,
                         uint8_t* out, _kc_GlobalCtx g) {
    uint32_t need = 0;
    if (uint32_t rc = checkWrap(true, params, key, inLen, in, outLen, out, &need)) return rc;
    if (out == nullptr) {
        *outLen = need;
        return RC_SUCCESS;
    }
    AesKey* k = reinterpret_cast<AesKey*>(key);
    uint32_t n = inLen / 8;
    // Work buffer: A, then R[1..n], then one cipher block.
    uint8_t* w = static_cast<uint8_t*>(husw_MemAlloc(need + 16, g));
    if (w == nullptr) return RC_NO_MEMORY;
    uint8_t* a = w;
    uint8_t* r = w + 8;
    uint8_t* b = w + need;
    husw_MemCopy(a, kDefaultIv, 8, g);
    husw_MemCopy(r, in, inLen, g);
    AesBlockKey enc{nullptr, k->encSchedule, k->rounds};
    for (uint64_t j = 0; j <= 5; ++j) {
        for (uint32_t i = 1; i <= n; ++i) {
            husw_MemCopy(b, a, 8, g);
            husw_MemCopy(b + 8, r + 8 * (i - 1), 8, g);
            AESBlockEncrypt(&enc, b, b);
            husw_MemCopy(a, b, 8, g);
            xorCounter(a, n * j + i);
            husw_MemCopy(r + 8 * (i - 1), b + 8, 8, g);
        }
    }
    husw_MemCopy(out, w, need, g);
    *outLen = need;
    husw_MemSet(w, 0, need + 16, g);
    husw_MemFree(w, g);
    return RC_SUCCESS;
}

uint32_t husw_AESKeyUnwrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLen,
                           uint8_t* out, _kc_GlobalCtx g) {
    uint32_t need = 0;
    if (uint32_t rc = checkWrap(false, params, key, inLen, in, outLen, out, &need)) return rc;
    if (out == nullptr) {
        *outLen = need;
        return RC_SUCCESS;
    }
    AesKey* k = reinterpret_cast<AesKey*>(key);
    if (uint32_t rc = aes_PrepareDecryption(k, true)) return rc;
    uint32_t n = need / 8;
    uint8_t* w = static_cast<uint8_t*>(husw_MemAlloc(inLen + 16, g));
    if (w == nullptr) return RC_NO_MEMORY;
    uint8_t* a = w;
    uint8_t* r = w + 8;
    uint8_t* b = w + inLen;
    husw_MemCopy(w, in, inLen, g);
    AesBlockKey dec{nullptr, k->decSchedule, k->rounds};
    for (uint64_t j = 6; j-- > 0;) {
        for (uint32_t i = n; i >= 1; --i) {
            husw_MemCopy(b, a, 8, g);
            xorCounter(b, n * j + i);
            husw_MemCopy(b + 8, r + 8 * (i - 1), 8, g);
            AESBlockDecrypt(&dec, b, b);
            husw_MemCopy(a, b, 8, g);
            husw_MemCopy(r + 8 * (i - 1), b + 8, 8, g);
        }
    }
    uint32_t rc = RC_UNWRAP_INTEGRITY_FAILED;
    // Constant-time check of the integrity value, so a wrong key leaks nothing about it.
    unsigned diff = 0;
    for (int i = 0; i < 8; ++i) diff |= static_cast<unsigned>(a[i] ^ kDefaultIv[i]);
    if (diff == 0) {
        husw_MemCopy(out, r, need, g);
        *outLen = need;
        rc = RC_SUCCESS;
    }
    husw_MemSet(w, 0, inLen + 16, g);
    husw_MemFree(w, g);
    return rc;
}
