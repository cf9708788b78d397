#include "platform/sectk/RsaCalls.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

// Each entry point hands its arguments unchanged to the registered RSA entry; the entry's type is
// the entry point's own signature.
#define HU_RSA_DISPATCH(entry, fn, ...)            \
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;      \
    if (!g->rsa.entry) return RC_PROVIDER_MISSING; \
    return reinterpret_cast<decltype(&fn)>(g->rsa.entry)(__VA_ARGS__, g);

uint32_t hu_RSAParamsCreate(uint32_t bits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut, _kc_GlobalCtx g){
    HU_RSA_DISPATCH(paramsCreate, hu_RSAParamsCreate, bits, rng, yield, paramsOut)}

uint32_t hu_RSAParamsGet(_kc_Params params, uint32_t* bitsOut,
                         _kc_GlobalCtx g){HU_RSA_DISPATCH(paramsGet, hu_RSAParamsGet, params, bitsOut)}

uint32_t hu_RSAParamsDestroy(_kc_Params* paramsInOut,
                             _kc_GlobalCtx g){HU_RSA_DISPATCH(paramsDestroy, hu_RSAParamsDestroy, paramsInOut)}

uint32_t
    hu_RSAKeyGen(_kc_Params params, uint32_t eLen, const uint8_t* e, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                 _kc_GlobalCtx g){HU_RSA_DISPATCH(keyGen, hu_RSAKeyGen, params, eLen, e, privOut, pubOut)}

uint32_t hu_RSAKeySet(_kc_Params params, uint32_t eLen, const uint8_t* e, uint32_t nLen, const uint8_t* n,
                      uint32_t dLen, const uint8_t* d, uint32_t pLen, const uint8_t* p, uint32_t qLen, const uint8_t* q,
                      uint32_t dPLen, const uint8_t* dP, uint32_t dQLen, const uint8_t* dQ, uint32_t qInvLen,
                      const uint8_t* qInv, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                      _kc_GlobalCtx g){HU_RSA_DISPATCH(keySet, hu_RSAKeySet, params, eLen, e, nLen, n, dLen, d, pLen, p,
                                                       qLen, q, dPLen, dP, dQLen, dQ, qInvLen, qInv, privOut, pubOut)}

uint32_t hu_RSAKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut,
                          _kc_GlobalCtx g){HU_RSA_DISPATCH(keyDestroy, hu_RSAKeyDestroy, params, privInOut, pubInOut)}

uint32_t hu_RSAPKCS1v15Enc(_kc_Params params, _kc_PublicKey pub, uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen,
                           uint8_t* ct, _kc_GlobalCtx g){
    HU_RSA_DISPATCH(pkcs1v15Enc, hu_RSAPKCS1v15Enc, params, pub, msgLen, msg, ctLen, ct)}

uint32_t hu_RSAPKCS1v15Dec(_kc_Params params, _kc_PrivateKey priv, uint32_t ctLen, const uint8_t* ct, uint32_t* msgLen,
                           uint8_t* msg, _kc_GlobalCtx g){
    HU_RSA_DISPATCH(pkcs1v15Dec, hu_RSAPKCS1v15Dec, params, priv, ctLen, ct, msgLen, msg)}

uint32_t hu_RSAPKCS1v15NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                  const uint8_t* digest, uint32_t* sigLen, uint8_t* sig,
                                  _kc_GlobalCtx g){HU_RSA_DISPATCH(pkcs1v15NoHashSign, hu_RSAPKCS1v15NoHashSign, params,
                                                                   priv, hashAlg, digestLen, digest, sigLen, sig)}

uint32_t hu_RSAPKCS1v15NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                    const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                    _kc_GlobalCtx g){HU_RSA_DISPATCH(pkcs1v15NoHashVerify, hu_RSAPKCS1v15NoHashVerify,
                                                                     params, pub, hashAlg, digestLen, digest, sigLen,
                                                                     sig, result)}

uint32_t
    hu_RSAPKCS1v21SHA1Encrypt(_kc_Params params, _kc_PublicKey pub, uint32_t labelLen, const uint8_t* label,
                              uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen, uint8_t* ct,
                              _kc_GlobalCtx g){HU_RSA_DISPATCH(pkcs1v21Sha1Encrypt, hu_RSAPKCS1v21SHA1Encrypt, params,
                                                               pub, labelLen, label, msgLen, msg, ctLen, ct)}

uint32_t hu_RSAPKCS1v21SHA1Decrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t labelLen, const uint8_t* label,
                                   uint32_t ctLen, const uint8_t* ct, uint32_t* msgLen, uint8_t* msg, _kc_GlobalCtx g) {
    HU_RSA_DISPATCH(pkcs1v21Sha1Decrypt, hu_RSAPKCS1v21SHA1Decrypt, params, priv, labelLen, label, ctLen, ct, msgLen,
                    msg)
}
