#include "crypto/provider/Ccm.h"

#include "crypto/provider/Memory.h"
#include "platform/sectk/SymCipher.h"

#include <type_traits>

namespace {

constexpr uint32_t kBlock = 16;
constexpr uint32_t kModeCbc = 2;
constexpr uint32_t kModeCtr = 7;
constexpr uint32_t kPhaseAad = 1;
constexpr uint32_t kPhasePayload = 2;

uint32_t keyTag(bool star) { return star ? CCM_STAR_TAG_KEY : CCM_TAG_KEY; }
uint32_t contextTag(bool star) { return star ? CCM_STAR_TAG_CONTEXT : CCM_TAG_CONTEXT; }

void freeContext(CcmContext* c, _kc_GlobalCtx g) {
    if (c->mac) hu_SymCipherEnd(&c->mac, g);
    if (c->ctr) hu_SymCipherEnd(&c->ctr, g);
    husw_MemSet(c, 0, sizeof *c, g);
    husw_MemFree(c, g);
}

uint32_t macBlock(CcmContext* c, const uint8_t* block, _kc_GlobalCtx g) {
    return hu_SymCipherEncrypt(c->mac, kBlock, block, c->macValue, g);
}

// Feeds bytes to the CBC-MAC; the last 1 to 16 bytes wait in the partial block for padding.
uint32_t macBytes(CcmContext* c, const uint8_t* data, uint32_t len, _kc_GlobalCtx g) {
    while (len > 0) {
        if (c->partialCount == kBlock) {
            if (uint32_t rc = macBlock(c, c->partial, g)) return rc;
            c->partialCount = 0;
        }
        if (c->partialCount == 0 && len > kBlock) {
            // runs of whole blocks in one CBC call; the MAC is the last cipher block
            uint8_t run[16 * kBlock];
            uint32_t blocks = (len - 1) / kBlock;
            uint32_t n = (blocks < 16 ? blocks : 16) * kBlock;
            if (uint32_t rc = hu_SymCipherEncrypt(c->mac, n, data, run, g)) return rc;
            husw_MemCopy(c->macValue, run + n - kBlock, kBlock, g);
            husw_MemSet(run, 0, n, g);
            data += n;
            len -= n;
            continue;
        }
        uint32_t take = kBlock - c->partialCount < len ? kBlock - c->partialCount : len;
        husw_MemCopy(c->partial + c->partialCount, data, take, g);
        c->partialCount += static_cast<uint32_t>(take);
        data += take;
        len -= take;
    }
    return RC_SUCCESS;
}

uint32_t flushPartial(CcmContext* c, _kc_GlobalCtx g) {
    if (c->partialCount == 0) return RC_SUCCESS;
    husw_MemSet(c->partial + c->partialCount, 0, kBlock - c->partialCount, g);
    c->partialCount = 0;
    return macBlock(c, c->partial, g);
}

uint32_t enterPayload(CcmContext* c, _kc_GlobalCtx g) {
    if (c->tagLen == 0 || c->phase != kPhaseAad) return RC_SUCCESS;
    c->phase = kPhasePayload;
    return flushPartial(c, g);
}

uint32_t begin(bool star, _kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce, uint32_t aadLen,
               uint32_t payloadLen, uint32_t tagLen, _kc_Context* out, _kc_GlobalCtx g) {
    if (!star && tagLen == 0) return RC_LENGTH_INVALID;
    CcmKey* k = reinterpret_cast<CcmKey*>(key);
    if (k == nullptr) return RC_KEY_MISSING;
    if (k->tag != keyTag(star)) return RC_KEY_INVALID;
    if (out == nullptr) return RC_CONTEXT_OUT_MISSING;
    *out = nullptr;
    if (nonceLen < 7 || nonceLen > 13) return RC_INPUT_LENGTH_INVALID;
    if (nonce == nullptr) return RC_INPUT_MISSING;
    if (tagLen % 2 != 0 || tagLen > 16 || tagLen == 2) return RC_LENGTH_INVALID;
    uint32_t L = 15 - nonceLen;
    uint32_t q = payloadLen < (1u << 16) ? 2 : payloadLen < (1u << 24) ? 3 : 4;
    if (L < q) return RC_INPUT_LENGTH_INVALID;

    CcmContext* c = static_cast<CcmContext*>(husw_MemAlloc(sizeof(CcmContext), g));
    if (c == nullptr) return RC_NO_MEMORY;
    husw_MemSet(c, 0, sizeof *c, g);
    c->tag = contextTag(star);
    c->params = params;
    c->key = k;
    c->aadLen = aadLen;
    c->payloadLen = payloadLen;
    c->tagLen = static_cast<uint32_t>(tagLen);
    c->phase = kPhaseAad;

    uint8_t block[kBlock] = {};
    uint32_t rc = RC_SUCCESS;
    if (tagLen != 0) {
        block[0] = static_cast<uint8_t>((aadLen ? 0x40 : 0) | (((tagLen - 2) / 2) << 3) | (L - 1));
        husw_MemCopy(block + 1, nonce, nonceLen, g);
        for (uint32_t i = 0, v = payloadLen; i < L && i < sizeof(uint32_t); ++i, v >>= 8) {
            block[kBlock - 1 - i] = static_cast<uint8_t>(v);
        }
        uint8_t zero[kBlock] = {};
        rc = hu_SymCipherBeginV2(params, k->aesKey, kModeCbc, kBlock, zero, &c->mac, g);
        if (rc == RC_SUCCESS) rc = macBlock(c, block, g);
        if (rc == RC_SUCCESS && aadLen != 0) {
            if (aadLen < 0xFF00) {
                c->partial[0] = static_cast<uint8_t>(aadLen >> 8);
                c->partial[1] = static_cast<uint8_t>(aadLen);
                c->partialCount = 2;
            } else {
                c->partial[0] = 0xFF;
                c->partial[1] = 0xFE;
                for (int i = 0; i < 4; ++i) c->partial[2 + i] = static_cast<uint8_t>(uint64_t(aadLen) >> (24 - 8 * i));
                c->partialCount = 6;
            }
        }
    }
    if (rc == RC_SUCCESS) {
        husw_MemSet(block, 0, kBlock, g);
        block[0] = static_cast<uint8_t>(L - 1);
        husw_MemCopy(block + 1, nonce, nonceLen, g);
        uint32_t ctrMode = kModeCtr + static_cast<uint32_t>(q * 2048);
        rc = hu_SymCipherBeginV2(params, k->aesKey, ctrMode, kBlock, block, &c->ctr, g);
    }
    if (rc == RC_SUCCESS) {
        uint8_t zero[kBlock] = {};
        rc = hu_SymCipherEncrypt(c->ctr, kBlock, zero, c->s0, g);
    }
    if (rc != RC_SUCCESS) {
        freeContext(c, g);
        return rc;
    }
    *out = reinterpret_cast<_kc_Context>(c);
    return RC_SUCCESS;
}

uint32_t checkContext(bool star, const CcmContext* c) {
    if (c == nullptr) return RC_CONTEXT_MISSING;
    if (c->tag != contextTag(star)) return RC_CONTEXT_INVALID;
    return RC_SUCCESS;
}

uint32_t authenticate(bool star, _kc_Context ctx, uint32_t len, const uint8_t* aad, _kc_GlobalCtx g) {
    CcmContext* c = reinterpret_cast<CcmContext*>(ctx);
    if (uint32_t rc = checkContext(star, c)) return rc;
    if (c->tagLen == 0) return len == 0 ? RC_SUCCESS : RC_INPUT_LENGTH_INVALID;
    if (len != 0 && aad == nullptr) return RC_INPUT_MISSING;
    // Associated data after payload would be MACed in the wrong place.
    if (len != 0 && c->phase != kPhaseAad) return RC_INPUT_LENGTH_INVALID;
    if (uint32_t rc = macBytes(c, aad, len, g)) return rc;
    c->aadCount += len;
    return RC_SUCCESS;
}

uint32_t encrypt(bool star, _kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    CcmContext* c = reinterpret_cast<CcmContext*>(ctx);
    if (uint32_t rc = checkContext(star, c)) return rc;
    if (len != 0 && in == nullptr) return RC_INPUT_MISSING;
    if (len != 0 && out == nullptr) return RC_OUTPUT_MISSING;
    if (c->tagLen != 0) {
        if (uint32_t rc = enterPayload(c, g)) return rc;
        if (uint32_t rc = macBytes(c, in, len, g)) return rc;
    }
    if (uint32_t rc = hu_SymCipherEncrypt(c->ctr, len, in, out, g)) return rc;
    c->payloadCount += len;
    return RC_SUCCESS;
}

uint32_t decrypt(bool star, _kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    CcmContext* c = reinterpret_cast<CcmContext*>(ctx);
    if (uint32_t rc = checkContext(star, c)) return rc;
    if (c->tagLen != 0) {
        if (uint32_t rc = enterPayload(c, g)) return rc;
    }
    if (uint32_t rc = hu_SymCipherDecrypt(c->ctr, len, in, out, g)) return rc;
    c->payloadCount += len;
    if (c->tagLen != 0) return macBytes(c, out, len, g);
    return RC_SUCCESS;
}

// Completes the MAC into `tag` (16 bytes) and releases the context whatever the outcome.
uint32_t finish(_kc_Context* ctx, uint8_t* tag, _kc_GlobalCtx g) {
    CcmContext* c = reinterpret_cast<CcmContext*>(*ctx);
    uint32_t rc = RC_SUCCESS;
    if (c->tagLen != 0) {
        rc = enterPayload(c, g);
        if (rc == RC_SUCCESS) rc = flushPartial(c, g);
        if (rc == RC_SUCCESS && c->aadCount != c->aadLen) rc = RC_LENGTH_INVALID;
        for (uint32_t i = 0; i < kBlock; ++i) tag[i] = c->macValue[i] ^ c->s0[i];
    }
    if (rc == RC_SUCCESS && c->payloadCount != c->payloadLen) rc = RC_LENGTH_INVALID;
    freeContext(c, g);
    *ctx = nullptr;
    return rc;
}

uint32_t encryptEnd(bool star, _kc_Context* ctx, uint32_t tagLen, uint8_t* tagOut, _kc_GlobalCtx g) {
    if (ctx == nullptr) return RC_CONTEXT_OUT_MISSING;
    CcmContext* c = reinterpret_cast<CcmContext*>(*ctx);
    if (uint32_t rc = checkContext(star, c)) return rc;
    if (tagLen != c->tagLen) return RC_OUTPUT_TOO_SMALL;
    uint8_t tag[kBlock] = {};
    uint32_t rc = finish(ctx, tag, g);
    if (rc == RC_SUCCESS && tagOut != nullptr) husw_MemCopy(tagOut, tag, tagLen, g);
    husw_MemSet(tag, 0, kBlock, g);
    return rc;
}

uint32_t decryptEnd(bool star, _kc_Context* ctx, uint32_t tagLen, const uint8_t* received, _kc_GlobalCtx g) {
    if (ctx == nullptr) return RC_CONTEXT_OUT_MISSING;
    CcmContext* c = reinterpret_cast<CcmContext*>(*ctx);
    if (uint32_t rc = checkContext(star, c)) return rc;
    if (tagLen != c->tagLen) return RC_INPUT_LENGTH_INVALID;
    uint8_t tag[kBlock] = {};
    uint32_t rc = finish(ctx, tag, g);
    if (rc == RC_SUCCESS && tagLen != 0) {
        // A missing tag proves nothing, so it is refused rather than skipped.
        if (received == nullptr) {
            rc = RC_INPUT_MISSING;
        } else {
            unsigned diff = 0;
            for (uint32_t i = 0; i < tagLen; ++i) diff |= static_cast<unsigned>(tag[i] ^ received[i]);
            if (diff != 0) rc = RC_AUTHENTICATION_FAILED;
        }
    }
    husw_MemSet(tag, 0, kBlock, g);
    return rc;
}

uint32_t keySet(bool star, _kc_Key aesKey, _kc_Key* out, _kc_GlobalCtx g) {
    if (aesKey == nullptr) return RC_KEY_MISSING;
    if (out == nullptr) return RC_KEY_OUT_MISSING;
    CcmKey* k = static_cast<CcmKey*>(husw_MemAlloc(sizeof(CcmKey), g));
    if (k == nullptr) return RC_NO_MEMORY;
    husw_MemSet(k, 0, sizeof *k, g);
    k->tag = keyTag(star);
    k->aesKey = aesKey;
    *out = reinterpret_cast<_kc_Key>(k);
    return RC_SUCCESS;
}

uint32_t keyDestroy(bool star, _kc_Key* key, _kc_GlobalCtx g) {
    if (key == nullptr) return RC_KEY_OUT_MISSING;
    CcmKey* k = reinterpret_cast<CcmKey*>(*key);
    if (k == nullptr) return RC_KEY_MISSING;
    if (k->tag != keyTag(star)) return RC_KEY_INVALID;
    husw_MemSet(k, 0, sizeof *k, g);
    husw_MemFree(k, g);
    *key = nullptr;
    return RC_SUCCESS;
}

// One call: begin, associated data, payload into `out`, then the tag: written into `tag` when
// encrypting, checked against it when decrypting, where any failure clears the plaintext.
template <bool Decrypting>
uint32_t message(bool star, _kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce, uint32_t aadLen,
                 const uint8_t* aad, uint32_t msgLen, const uint8_t* msg, uint32_t tagLen,
                 std::conditional_t<Decrypting, const uint8_t*, uint8_t*> tag, uint8_t* out, _kc_GlobalCtx g) {
    _kc_Context ctx = nullptr;
    if (uint32_t rc = begin(star, params, key, nonceLen, nonce, aadLen, msgLen, tagLen, &ctx, g)) return rc;
    uint32_t rc = authenticate(star, ctx, aadLen, aad, g);
    if (rc == RC_SUCCESS) rc = (Decrypting ? decrypt : encrypt)(star, ctx, msgLen, msg, out, g);
    if (rc != RC_SUCCESS) {
        // Finish with the right tag length so that the context is released; its result is moot.
        encryptEnd(star, &ctx, tagLen, nullptr, g);
    } else if constexpr (Decrypting) {
        rc = decryptEnd(star, &ctx, tagLen, tag, g);
    } else {
        rc = encryptEnd(star, &ctx, tagLen, tag, g);
    }
    // Plaintext that failed authentication must not reach the caller.
    if (Decrypting && rc != RC_SUCCESS && out != nullptr && msgLen != 0) husw_MemSet(out, 0, msgLen, g);
    return rc;
}

}  // namespace

// The two algorithms differ only in their tags and in CCM's refusal of a tag length of 0.
#define PAV_CCM_DEFINE(Name, star)                                                                                    \
    uint32_t husw_AuthEnc##Name##KeySet(_kc_Params, _kc_Key aesKey, _kc_Key* key, _kc_GlobalCtx g) {                  \
        return keySet(star, aesKey, key, g);                                                                          \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##KeyDestroy(_kc_Key* key, _kc_GlobalCtx g) { return keyDestroy(star, key, g); }       \
    uint32_t husw_AuthEnc##Name##Begin(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,       \
                                       uint32_t aadLen, uint32_t payloadLen, uint32_t tagLen, _kc_Context* ctx,       \
                                       _kc_GlobalCtx g) {                                                             \
        return begin(star, params, key, nonceLen, nonce, aadLen, payloadLen, tagLen, ctx, g);                         \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##Authenticate(_kc_Context ctx, uint32_t len, const uint8_t* aad, _kc_GlobalCtx g) {   \
        return authenticate(star, ctx, len, aad, g);                                                                  \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##Encrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out,              \
                                         _kc_GlobalCtx g) {                                                           \
        return encrypt(star, ctx, len, in, out, g);                                                                   \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##Decrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out,              \
                                         _kc_GlobalCtx g) {                                                           \
        return decrypt(star, ctx, len, in, out, g);                                                                   \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##EncryptEnd(_kc_Context* ctx, uint32_t tagLen, uint8_t* tag, _kc_GlobalCtx g) {       \
        return encryptEnd(star, ctx, tagLen, tag, g);                                                                 \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##DecryptEnd(_kc_Context* ctx, uint32_t tagLen, const uint8_t* tag, _kc_GlobalCtx g) { \
        return decryptEnd(star, ctx, tagLen, tag, g);                                                                 \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##EncryptMsg(_kc_Params params, uint32_t, _kc_Key key, uint32_t nonceLen,              \
                                            const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad,                \
                                            uint32_t msgLen, const uint8_t* msg, uint32_t tagLen, uint8_t* tag,       \
                                            uint8_t* out, _kc_GlobalCtx g) {                                          \
        return message<false>(star, params, key, nonceLen, nonce, aadLen, aad, msgLen, msg, tagLen, tag, out, g);     \
    }                                                                                                                 \
    uint32_t husw_AuthEnc##Name##DecryptMsg(_kc_Params params, uint32_t, _kc_Key key, uint32_t nonceLen,              \
                                            const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad,                \
                                            uint32_t msgLen, const uint8_t* msg, uint32_t tagLen, const uint8_t* tag, \
                                            uint8_t* out, _kc_GlobalCtx g) {                                          \
        return message<true>(star, params, key, nonceLen, nonce, aadLen, aad, msgLen, msg, tagLen, tag, out, g);      \
    }

PAV_CCM_DEFINE(Ccm, false)
PAV_CCM_DEFINE(CcmStar, true)
#undef PAV_CCM_DEFINE

namespace {

// One-shot CCM* on a plain AES key: a CCM* key is made around it for the call.
template <typename Run>
uint32_t withStarKey(_kc_Params, _kc_Key aesKey, uint32_t tagLen, Run run, _kc_GlobalCtx g) {
    _kc_Key starKey = nullptr;
    if (uint32_t rc = keySet(true, aesKey, &starKey, g)) return rc;
    uint32_t size = tagLen ? tagLen : 1;
    uint8_t* tag = static_cast<uint8_t*>(husw_MemAlloc(size, g));
    uint32_t rc = RC_NO_MEMORY;
    if (tag != nullptr) {
        husw_MemSet(tag, 0, size, g);
        rc = run(starKey, tag);
        husw_MemSet(tag, 0, size, g);
        husw_MemFree(tag, g);
    }
    keyDestroy(true, &starKey, g);
    return rc;
}

}  // namespace

uint32_t husw_AESCCMStarAuthEncrypt(_kc_Params params, _kc_Key aesKey, uint32_t nonceLen, const uint8_t* nonce,
                                    uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                    uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g) {
    if (out == nullptr) return RC_OUTPUT_MISSING;
    if (tagLen > 16) return RC_LENGTH_INVALID;
    return withStarKey(
        params, aesKey, tagLen,
        [&](_kc_Key starKey, uint8_t* tag) {
            uint32_t rc =
                message<false>(true, params, starKey, nonceLen, nonce, aadLen, aad, msgLen, msg, tagLen, tag, out, g);
            if (rc == RC_SUCCESS) husw_MemCopy(out + msgLen, tag, tagLen, g);
            return rc;
        },
        g);
}

uint32_t husw_AESCCMStarAuthDecrypt(_kc_Params params, _kc_Key aesKey, uint32_t nonceLen, const uint8_t* nonce,
                                    uint32_t aadLen, const uint8_t* aad, uint32_t inLen, const uint8_t* in,
                                    uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g) {
    if (inLen < tagLen) return RC_INPUT_LENGTH_INVALID;
    if (in == nullptr) return RC_INPUT_MISSING;
    if (tagLen > 16) return RC_LENGTH_INVALID;
    uint32_t msgLen = inLen - tagLen;
    return withStarKey(
        params, aesKey, tagLen,
        [&](_kc_Key starKey, uint8_t* tag) {
            husw_MemCopy(tag, in + msgLen, tagLen, g);
            return message<true>(true, params, starKey, nonceLen, nonce, aadLen, aad, msgLen, in, tagLen, tag, out, g);
        },
        g);
}
