// RSAES-OAEP (PKCS #1 v2.1) with MGF1 over any hash method table.
#include "crypto/provider/HashCounterKdf.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/RsaWork.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

using namespace pav::crypto::provider;

namespace {

uint32_t labelHash(const hash_Methods* h, uint32_t labelLen, const uint8_t* label, uint8_t* out, _kc_GlobalCtx g) {
    _kc_Context ctx = nullptr;
    if (uint32_t rc = h->begin(h->digestLen, nullptr, &ctx, g)) return rc;
    uint32_t rc = labelLen ? h->hash(ctx, labelLen, label, g) : RC_SUCCESS;
    uint32_t endRc = h->end(&ctx, rc == RC_SUCCESS ? out : nullptr, g);
    return rc ? rc : endRc;
}

// out ^= MGF1(seed) of outLen bytes
uint32_t mgf1Xor(const hash_Methods* h, const uint8_t* seed, uint32_t seedLen, uint8_t* out, uint32_t outLen,
                 _kc_GlobalCtx g) {
    WipedBytes mask(outLen);
    if (uint32_t rc = kdf_HashCounter(h, seedLen, seed, 0, nullptr, 0, outLen, mask.data(), g)) return rc;
    for (uint32_t i = 0; i < outLen; ++i) out[i] ^= mask[i];
    return RC_SUCCESS;
}

}  // namespace

uint32_t rsa_OaepEncrypt(_kc_Params params, _kc_PublicKey pub, const hash_Methods* labelH, const hash_Methods* mgfH,
                         uint32_t labelLen, const uint8_t* label, uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen,
                         uint8_t* ct, _kc_GlobalCtx g) {
    const RsaParams* p = rsaParams(params);
    const RsaPublicKey* key = rsaPublic(pub);
    if (!p) return RC_PARAMS_MISSING;
    if (!key) return RC_PUBLIC_KEY_MISSING;
    if (!labelH || !mgfH) return RC_HASH_METHODS_MISSING;
    if (labelLen && !label) return RC_SHARED_INFO_MISSING;
    if (msgLen && !msg) return RC_INPUT_MISSING;
    if (!ctLen) return RC_RESULT_LENGTH_MISSING;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (key->tag != RSA_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    if (!p->rng) return RC_NO_RNG;
    const uint32_t k = rsa_Bytes(key->nBits), h = labelH->digestLen;
    if (k < 2 * h + 2 || msgLen > k - 2 * h - 2) return RC_INPUT_LENGTH_INVALID;
    if (!ct) {
        *ctLen = k;
        return RC_SUCCESS;
    }
    if (*ctLen < k) return RC_OUTPUT_TOO_SMALL;
    // EM = 00 || maskedSeed || maskedDB with DB = lHash || 00.. || 01 || M
    WipedBytes em(k);
    uint8_t* seed = em.data() + 1;
    uint8_t* db = seed + h;
    const uint32_t dbLen = k - h - 1;
    if (uint32_t rc = labelHash(labelH, labelLen, label, db, g)) return rc;
    db[dbLen - msgLen - 1] = 0x01;
    for (uint32_t i = 0; i < msgLen; ++i) db[dbLen - msgLen + i] = msg[i];
    if (uint32_t rc = hu_RngGetBytes(p->rng, h, seed, g)) return rc;
    if (uint32_t rc = mgf1Xor(mgfH, seed, h, db, dbLen, g)) return rc;
    if (uint32_t rc = mgf1Xor(mgfH, db, dbLen, seed, h, g)) return rc;
    if (uint32_t rc = rsa_PublicOp(params, pub, em.data(), ct, g)) return rc;
    *ctLen = k;
    return RC_SUCCESS;
}

uint32_t rsa_OaepDecrypt(_kc_Params params, _kc_PrivateKey priv, const hash_Methods* labelH, const hash_Methods* mgfH,
                         uint32_t labelLen, const uint8_t* label, uint32_t ctLen, const uint8_t* ct, uint32_t* msgLen,
                         uint8_t* msg, _kc_GlobalCtx g) {
    const RsaParams* p = rsaParams(params);
    const RsaPrivateKey* key = rsaPrivate(priv);
    if (!p) return RC_PARAMS_MISSING;
    if (!key) return RC_PRIVATE_KEY_MISSING;
    if (!labelH || !mgfH) return RC_HASH_METHODS_MISSING;
    if (labelLen && !label) return RC_SHARED_INFO_MISSING;
    if (!ct) return RC_INPUT_MISSING;
    if (!msgLen) return RC_RESULT_LENGTH_MISSING;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (key->tag != RSA_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    const uint32_t k = rsa_Bytes(key->nBits), h = labelH->digestLen;
    if (ctLen != k || k < 2 * h + 2) return RC_INPUT_LENGTH_INVALID;
    if (!msg) {
        *msgLen = k - 2 * h - 2;
        return RC_SUCCESS;
    }
    WipedBytes em(k), lHash(h);
    uint32_t rc = rsa_PrivateOp(params, priv, ct, em.data(), g);
    if (rc == RC_INPUT_INVALID) return RC_DECODING_FAILED;
    if (rc != RC_SUCCESS) return rc;
    uint8_t* seed = em.data() + 1;
    uint8_t* db = seed + h;
    const uint32_t dbLen = k - h - 1;
    if ((rc = mgf1Xor(mgfH, db, dbLen, seed, h, g)) != RC_SUCCESS) return rc;
    if ((rc = mgf1Xor(mgfH, seed, h, db, dbLen, g)) != RC_SUCCESS) return rc;
    if ((rc = labelHash(labelH, labelLen, label, lHash.data(), g)) != RC_SUCCESS) return rc;
    // Every check runs over the whole block and the failures are told apart by nothing.
    unsigned bad = em[0];
    for (uint32_t i = 0; i < h; ++i) bad |= unsigned(db[i] ^ lHash[i]);
    uint32_t one = 0;
    unsigned seenOne = 0;
    for (uint32_t i = h; i < dbLen; ++i) {
        unsigned isOne = db[i] == 0x01, isZero = db[i] == 0x00;
        unsigned firstOne = isOne & !seenOne;
        one = firstOne ? i : one;
        bad |= !seenOne & !isOne & !isZero;
        seenOne |= isOne;
    }
    bad |= !seenOne;
    if (bad) return RC_DECODING_FAILED;
    const uint32_t len = dbLen - one - 1;
    if (*msgLen < len) {
        *msgLen = len;
        return RC_OUTPUT_TOO_SMALL;
    }
    for (uint32_t i = 0; i < len; ++i) msg[i] = db[one + 1 + i];
    *msgLen = len;
    return RC_SUCCESS;
}
