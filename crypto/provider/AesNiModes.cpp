// The parallel modes with AES-NI: whole blocks go to the multi-block routines; partial blocks,
// stolen XTS tails and every refusal stay with the toolkit's mode utilities.
#include "crypto/provider/Aes.h"
#include "crypto/provider/AesCipher.h"
#include "crypto/provider/AesNi.h"

namespace {

constexpr uint32_t kBlock = 16;

void nextUnit(uint8_t* unit) {
    for (uint32_t i = 0; i < kBlock; ++i) {
        if (++unit[i] != 0) return;
    }
}

uint32_t ctr(const uint32_t* schedule, uint32_t rounds, hu_AESModeState* s, uint32_t len, const uint8_t* in,
             uint8_t* out, _kc_GlobalCtx g) {
    AesBlockKey rec{nullptr, schedule, rounds};
    // the rest of a key-stream block left by an earlier call
    if (s->used < kBlock) {
        uint32_t head = kBlock - s->used < len ? kBlock - s->used : len;
        if (uint32_t rc = hu_UtilAESCTREncrypt(s, AESBlockEncrypt, &rec, head, in, out, g)) return rc;
        in += head;
        out += head;
        len -= head;
    }
    uint32_t blocks = len / kBlock;
    aesni_Ctr(schedule, rounds, s->iv, s->param, in, out, blocks);
    uint32_t done = blocks * kBlock;
    if (len == done) return RC_SUCCESS;
    return hu_UtilAESCTREncrypt(s, AESBlockEncrypt, &rec, len - done, in + done, out + done, g);
}

uint32_t xts(bool decrypt, const AesKey* k, const uint32_t* schedule, hu_AESModeState* s, uint32_t len,
             const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    AesBlockKey rec{nullptr, schedule, k->rounds}, tweakRec{nullptr, k->tweakSchedule, k->rounds};
    const uint32_t unit = s->param;
    for (uint32_t off = 0; off < len; off += unit) {
        uint32_t n = len - off < unit ? len - off : unit;
        if (n % kBlock) {
            // ciphertext stealing
            uint32_t rc = decrypt ? hu_UtilAESXTSDecrypt(s, AESBlockDecrypt, &rec, AESBlockEncrypt, &tweakRec, n,
                                                         in + off, out + off, g)
                                  : hu_UtilAESXTSEncrypt(s, AESBlockEncrypt, &rec, AESBlockEncrypt, &tweakRec, n,
                                                         in + off, out + off, g);
            if (rc) return rc;
            continue;
        }
        uint8_t tweak[kBlock];
        aesni_EncryptBlock(k->tweakSchedule, k->rounds, s->iv, tweak);
        aesni_Xts(decrypt, schedule, k->rounds, tweak, in + off, out + off, n / kBlock);
        nextUnit(s->iv);
    }
    return RC_SUCCESS;
}

}  // namespace

bool aesni_ModeCrypt(bool decrypt, const AesKey* k, uint32_t mode, hu_AESModeState* s, uint32_t len, const uint8_t* in,
                     uint8_t* out, uint32_t* rc, _kc_GlobalCtx g) {
    const uint32_t* schedule = decrypt ? k->decSchedule : k->encSchedule;
    const uint32_t rounds = k->rounds;
    *rc = RC_SUCCESS;
    switch (mode) {
    case AES_MODE_ECB:
        if (len % kBlock) return false;
        aesni_Ecb(decrypt, schedule, rounds, in, out, len / kBlock);
        return true;
    case AES_MODE_CBC:
        if (len % kBlock) return false;
        if (decrypt)
            aesni_CbcDecrypt(schedule, rounds, s->iv, in, out, len / kBlock);
        else
            aesni_CbcEncrypt(schedule, rounds, s->iv, in, out, len / kBlock);
        return true;
    case AES_MODE_CTR: *rc = ctr(schedule, rounds, s, len, in, out, g); return true;
    case AES_MODE_XTS: {
        const uint32_t unit = s->param, last = unit >= kBlock ? len % unit : 0;
        if (unit < kBlock || len < kBlock || (last != 0 && last < kBlock)) return false;
        *rc = xts(decrypt, k, schedule, s, len, in, out, g);
        return true;
    }
    default: return false;
    }
}
