// RSA scheme entries: PKCS #1 v1.5 encryption and signatures, PSS, OAEP with SHA-1 and raw RSA-KEM.
#include "crypto/provider/HashMethods.h"
#include "crypto/provider/ModArith.h"
#include "crypto/provider/RsaWork.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/RsaPadding.h"
#include "platform/sectk/RsaUtil.h"
#include "platform/sectk/resultCodes.h"

using namespace pav::crypto::provider;

namespace {

// Checks shared by the scheme entries on the params and a key: null params, the key's tag.
uint32_t paramsBytes(_kc_Params params, uint32_t* k, _kc_GlobalCtx g) {
    uint32_t bits = 0;
    if (uint32_t rc = husw_RSAParamsGet(params, &bits, g)) return rc;
    *k = rsa_Bytes(bits);
    return RC_SUCCESS;
}

// Argument checks of the PKCS #1 v1.5 pair, in their order: what is missing first, then the tags.
template <class Key>
uint32_t checkV15(const RsaParams* p, const Key* key, uint32_t keyMissing, uint32_t keyTag, uint32_t keyInvalid,
                  const uint32_t* outLen, uint32_t inLen, const uint8_t* in) {
    if (!p) return RC_PARAMS_MISSING;
    if (!key) return keyMissing;
    if (!outLen) return RC_RESULT_LENGTH_MISSING;
    if (inLen && !in) return RC_INPUT_MISSING;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (key->tag != keyTag) return keyInvalid;
    return RC_SUCCESS;
}

}  // namespace

uint32_t husw_RSAPKCS1v15Enc(_kc_Params params, _kc_PublicKey pub, uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen,
                             uint8_t* ct, _kc_GlobalCtx g) {
    const RsaParams* p = rsaParams(params);
    if (uint32_t rc = checkV15(p, rsaPublic(pub), RC_PUBLIC_KEY_MISSING, RSA_PUBLIC_KEY_TAG, RC_PUBLIC_KEY_INVALID,
                               ctLen, msgLen, msg))
        return rc;
    if (!p->rng) return RC_NO_RNG;
    const uint32_t k = rsa_Bytes(rsaPublic(pub)->nBits);
    if (msgLen > k - 11) return RC_INPUT_LENGTH_INVALID;
    if (!ct) {
        *ctLen = k;
        return RC_SUCCESS;
    }
    if (*ctLen < k) {
        *ctLen = k;
        return RC_OUTPUT_TOO_SMALL;
    }
    WipedBytes block(k);
    if (uint32_t rc = hu_UtilRSAP1v15EncPad(p->rng, msgLen, msg, k, block.data(), g)) return rc;
    if (uint32_t rc = rsa_PublicOp(params, pub, block.data(), ct, g)) return rc;
    *ctLen = k;
    return RC_SUCCESS;
}

uint32_t husw_RSAPKCS1v15Dec(_kc_Params params, _kc_PrivateKey priv, uint32_t ctLen, const uint8_t* ct,
                             uint32_t* msgLen, uint8_t* msg, _kc_GlobalCtx g) {
    if (uint32_t rc = checkV15(rsaParams(params), rsaPrivate(priv), RC_PRIVATE_KEY_MISSING, RSA_PRIVATE_KEY_TAG,
                               RC_PRIVATE_KEY_INVALID, msgLen, ctLen, ct))
        return rc;
    const uint32_t k = rsa_Bytes(rsaPrivate(priv)->nBits);
    if (ctLen != k) return RC_INPUT_LENGTH_INVALID;
    if (!msg) {
        *msgLen = k - 11;
        return RC_SUCCESS;
    }
    WipedBytes block(k);
    uint32_t rc = rsa_PrivateOp(params, priv, ct, block.data(), g);
    // a cipher text not below n is as undecodable as a bad padding
    if (rc == RC_INPUT_INVALID) return RC_DECODING_FAILED;
    if (rc != RC_SUCCESS) return rc;
    return hu_UtilRSAP1v15DecDepad(k, block.data(), msgLen, msg, g);
}

uint32_t husw_RSAPKCS1v15SigPadExponent(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                        const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g) {
    return hu_UtilRSAPKCS1v15SigPadExponent(params, priv, hashAlg, digestLen, digest, sigLen, sig, husw_RSAParamsGet,
                                            husw_RSAPrivateEncrypt, g);
}

uint32_t husw_RSAPKCS1v15VerPadExponent(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                        const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                        _kc_GlobalCtx g) {
    return hu_UtilRSAPKCS1v15VerPadExponent(params, pub, hashAlg, digestLen, digest, sigLen, sig, result,
                                            husw_RSAParamsGet, husw_RSAPublicDecrypt, g);
}

uint32_t husw_RSAPKCS1v15NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                    const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g) {
    return hu_UtilRSAPKCS1v15NoHashSign(params, priv, hashAlg, digestLen, digest, sigLen, sig, husw_RSAParamsGet,
                                        husw_RSAPKCS1v15SigPadExponent, g);
}

uint32_t husw_RSAPKCS1v15NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                      const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                      _kc_GlobalCtx g) {
    return hu_UtilRSAPKCS1v15NoHashVerify(params, pub, hashAlg, digestLen, digest, sigLen, sig, result,
                                          husw_RSAParamsGet, husw_RSAPKCS1v15VerPadExponent, g);
}

#define PAV_RSA_DEFINE_PSS(Name, NAME, hLen)                                                                           \
    uint32_t husw_RSAPSS##Name##NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t saltLen,                   \
                                           uint32_t digestLen, const uint8_t* digest, uint32_t* sigLen, uint8_t* sig,  \
                                           _kc_GlobalCtx g) {                                                          \
        _kc_RNGCtx rng = nullptr;                                                                                      \
        if (uint32_t rc = rsa_ParamsRngGet(params, &rng)) return rc;                                                   \
        const hu_RSAHashMethods h = {0,                                                                                \
                                     husw_##NAME##Begin,                                                               \
                                     husw_##NAME##Hash,                                                                \
                                     husw_##NAME##End,                                                                 \
                                     husw_##NAME##CtxReset,                                                            \
                                     husw_##NAME##DigestGet,                                                           \
                                     husw_##NAME##CtxDuplicate,                                                        \
                                     husw_##NAME##Msg};                                                                \
        return hu_UtilRSAPSSNoHashSign(params, priv, rng, husw_RSAParamsGet, husw_RSAPrivateEncrypt, &h, &h, hLen,     \
                                       saltLen, digestLen, digest, sigLen, sig, g);                                    \
    }                                                                                                                  \
    uint32_t husw_RSAPSS##Name##NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t saltLen,                   \
                                             uint32_t digestLen, const uint8_t* digest, uint32_t sigLen,               \
                                             const uint8_t* sig, uint32_t* result, _kc_GlobalCtx g) {                  \
        const hu_RSAHashMethods h = {0,                                                                                \
                                     husw_##NAME##Begin,                                                               \
                                     husw_##NAME##Hash,                                                                \
                                     husw_##NAME##End,                                                                 \
                                     husw_##NAME##CtxReset,                                                            \
                                     husw_##NAME##DigestGet,                                                           \
                                     husw_##NAME##CtxDuplicate,                                                        \
                                     husw_##NAME##Msg};                                                                \
        return hu_UtilRSAPSSNoHashVerify(params, pub, husw_RSAParamsGet, husw_RSAPublicDecrypt, &h, &h, hLen, saltLen, \
                                         digestLen, digest, sigLen, sig, result, g);                                   \
    }
PAV_RSA_PSS_FAMILIES(PAV_RSA_DEFINE_PSS)
#undef PAV_RSA_DEFINE_PSS

namespace {

const hash_Methods kSha1Methods = {
    20, husw_SHA1Begin, husw_SHA1Hash, husw_SHA1End, husw_SHA1DigestGet, husw_SHA1CtxReset, 0};

}  // namespace

uint32_t husw_RSAPKCS1v21SHA1Encrypt(_kc_Params params, _kc_PublicKey pub, uint32_t labelLen, const uint8_t* label,
                                     uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen, uint8_t* ct,
                                     _kc_GlobalCtx g) {
    return rsa_OaepEncrypt(params, pub, &kSha1Methods, &kSha1Methods, labelLen, label, msgLen, msg, ctLen, ct, g);
}

uint32_t husw_RSAPKCS1v21SHA1Decrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t labelLen, const uint8_t* label,
                                     uint32_t ctLen, const uint8_t* ct, uint32_t* msgLen, uint8_t* msg,
                                     _kc_GlobalCtx g) {
    return rsa_OaepDecrypt(params, priv, &kSha1Methods, &kSha1Methods, labelLen, label, ctLen, ct, msgLen, msg, g);
}

uint32_t husw_RSAKEMRawSecretEncrypt(_kc_Params params, _kc_PublicKey pub, uint32_t* secretLen, uint8_t* secret,
                                     uint32_t* ctLen, uint8_t* ct, _kc_GlobalCtx g) {
    if (!params) return RC_PARAMS_MISSING;
    if (!pub) return RC_PUBLIC_KEY_MISSING;
    if (!secretLen || !ctLen) return RC_RESULT_LENGTH_MISSING;
    uint32_t k = 0;
    if (uint32_t rc = paramsBytes(params, &k, g)) return rc;
    if (!secret || !ct) {
        if (!secret) *secretLen = k;
        if (!ct) *ctLen = k;
        return RC_SUCCESS;
    }
    if (*secretLen < k || *ctLen < k) return RC_INPUT_LENGTH_INVALID;
    *secretLen = k;
    *ctLen = k;
    const RsaParams* p = rsaParams(params);
    if (!p->rng) return RC_CONTEXT_MISSING;
    if (uint32_t rc = hu_RngGetBytes(p->rng, k, secret, g)) return rc;
    const RsaPublicKey* key = rsaPublic(pub);
    if (key->tag != RSA_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    // z = the random number mod n, written back as k octets
    rsa_ModCtx* ctx = nullptr;
    if (uint32_t rc = rsa_ModCtxCreate(key->nBits, key->n, &ctx, g)) return rc;
    WipedWords z(wordsFor(8 * k) > ctx->ke ? wordsFor(8 * k) : ctx->ke);
    z_ConvertFromOS(k, secret, z.size(), z.data());
    uint32_t rc = rsa_ModReduceLongDispatch(ctx, z.size(), z.data(), nullptr, g);
    rsa_ModCtxDestroy(&ctx, g);
    if (rc == RC_SUCCESS) rc = z_ConvertToOS(z.size(), z.data(), k, secret);
    if (rc == RC_SUCCESS) rc = rsa_PublicOp(params, pub, secret, ct, g);
    return rc;
}

uint32_t husw_RSAKEMRawSecretDecrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t ctLen, const uint8_t* ct,
                                     uint32_t* secretLen, uint8_t* secret, _kc_GlobalCtx g) {
    if (!params) return RC_PARAMS_MISSING;
    if (!priv) return RC_PRIVATE_KEY_MISSING;
    if (!ct) return RC_INPUT_MISSING;
    if (!secretLen) return RC_RESULT_LENGTH_MISSING;
    uint32_t k = 0;
    if (uint32_t rc = paramsBytes(params, &k, g)) return rc;
    if (!secret) {
        *secretLen = k;
        return RC_SUCCESS;
    }
    if (*secretLen < k || ctLen != k) return RC_INPUT_LENGTH_INVALID;
    *secretLen = k;
    return husw_RSAPrivateEncrypt(params, priv, ct, secret, g);
}
