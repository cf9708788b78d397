// RSA utility routines of the security toolkit that the RSA provider calls back: the PKCS #1 v1.5
// signature formats and EMSA-PSS, over the provider's own raw operations (the encryption padding is
// in RsaPadding.h).
#ifndef ZEL_SECTK_RSAUTIL_H
#define ZEL_SECTK_RSAUTIL_H

#include "platform/sectk/types.h"

// Hash identifiers of the PKCS #1 v1.5 signature formats.
constexpr uint32_t HU_HASH_SHA1 = 2;
constexpr uint32_t HU_HASH_SHA224 = 3;
constexpr uint32_t HU_HASH_SHA256 = 4;
constexpr uint32_t HU_HASH_SHA384 = 5;
constexpr uint32_t HU_HASH_SHA512 = 6;

typedef uint32_t (*hu_RSAParamsGetFn)(_kc_Params params, uint32_t* bitsOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_RSAPrivateOpFn)(_kc_Params params, _kc_PrivateKey priv, const uint8_t* in, uint8_t* out,
                                      _kc_GlobalCtx g);
typedef uint32_t (*hu_RSAPublicOpFn)(_kc_Params params, _kc_PublicKey pub, const uint8_t* in, uint8_t* out,
                                     _kc_GlobalCtx g);
typedef uint32_t (*hu_RSASigPadFn)(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                   const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g);
typedef uint32_t (*hu_RSAVerPadFn)(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                   const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                   _kc_GlobalCtx g);

// A hash family's operations as the PSS routines take them.
struct hu_RSAHashMethods {
    uint32_t zero;
    hu_HashBeginFn begin;
    hu_HashHashFn hash;
    hu_HashEndFn end;
    hu_HashCtxResetFn ctxReset;
    hu_HashDigestGetFn digestGet;
    hu_HashCtxDuplicateFn ctxDuplicate;
    hu_HashMsgFn msg;
};

// Signature block 00 01 FF.. 00 DigestInfo digest, through the private operation.
uint32_t hu_UtilRSAPKCS1v15SigPadExponent(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                          const uint8_t* digest, uint32_t* sigLen, uint8_t* sig,
                                          hu_RSAParamsGetFn paramsGet, hu_RSAPrivateOpFn privateOp, _kc_GlobalCtx g);
// *result = 1 when the signature opens to exactly the block that the digest gives, else 0.
uint32_t hu_UtilRSAPKCS1v15VerPadExponent(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                          const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                          hu_RSAParamsGetFn paramsGet, hu_RSAPublicOpFn publicOp, _kc_GlobalCtx g);
uint32_t hu_UtilRSAPKCS1v15NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                      const uint8_t* digest, uint32_t* sigLen, uint8_t* sig,
                                      hu_RSAParamsGetFn paramsGet, hu_RSASigPadFn sigPad, _kc_GlobalCtx g);
uint32_t hu_UtilRSAPKCS1v15NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                        const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                        hu_RSAParamsGetFn paramsGet, hu_RSAVerPadFn verPad, _kc_GlobalCtx g);

// EMSA-PSS with MGF1 of the same family; `digest` is the message's hash of hLen bytes.
uint32_t hu_UtilRSAPSSNoHashSign(_kc_Params params, _kc_PrivateKey priv, _kc_RNGCtx rng, hu_RSAParamsGetFn paramsGet,
                                 hu_RSAPrivateOpFn privateOp, const hu_RSAHashMethods* hash,
                                 const hu_RSAHashMethods* mgfHash, uint32_t hLen, uint32_t saltLen, uint32_t digestLen,
                                 const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g);
uint32_t hu_UtilRSAPSSNoHashVerify(_kc_Params params, _kc_PublicKey pub, hu_RSAParamsGetFn paramsGet,
                                   hu_RSAPublicOpFn publicOp, const hu_RSAHashMethods* hash,
                                   const hu_RSAHashMethods* mgfHash, uint32_t hLen, uint32_t saltLen,
                                   uint32_t digestLen, const uint8_t* digest, uint32_t sigLen, const uint8_t* sig,
                                   uint32_t* result, _kc_GlobalCtx g);

// Key-pair copy, export and import over the provider's own key entries.
typedef uint32_t (*hu_RSAKeyGetFn)(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* eLen,
                                   uint8_t* e, uint32_t* nLen, uint8_t* n, uint32_t* dLen, uint8_t* d, uint32_t* pLen,
                                   uint8_t* p, uint32_t* qLen, uint8_t* q, uint32_t* dPLen, uint8_t* dP,
                                   uint32_t* dQLen, uint8_t* dQ, uint32_t* qInvLen, uint8_t* qInv, _kc_GlobalCtx g);
typedef uint32_t (*hu_RSAKeySetFn)(_kc_Params params, uint32_t eLen, const uint8_t* e, uint32_t nLen, const uint8_t* n,
                                   uint32_t dLen, const uint8_t* d, uint32_t pLen, const uint8_t* p, uint32_t qLen,
                                   const uint8_t* q, uint32_t dPLen, const uint8_t* dP, uint32_t dQLen,
                                   const uint8_t* dQ, uint32_t qInvLen, const uint8_t* qInv, _kc_PrivateKey* privOut,
                                   _kc_PublicKey* pubOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_RSAParamsCreateFn)(uint32_t bits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut,
                                         _kc_GlobalCtx g);

// Export data: the modulus bits as 4 octets, then e, n, d, p, q, dP, dQ, qInv, each as a 4-octet big-endian
// length and its octets (length 0 for what the keys do not hold). A null data pointer reports the length.
uint32_t hu_UtilRSAKeyPairExportData(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* dataLen,
                                     uint8_t* data, hu_RSAParamsGetFn paramsGet, hu_RSAKeyGetFn keyGet,
                                     _kc_GlobalCtx g);
// Makes params (with the generator and yield context given) and the keys that the data holds.
uint32_t hu_UtilRSAKeyPairImportData(uint32_t dataLen, const uint8_t* data, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                     _kc_Params* paramsOut, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                     hu_RSAParamsCreateFn paramsCreate, hu_RSAKeySetFn keySet, _kc_GlobalCtx g);
// New keys with the same components, through export and import with the given entries.
uint32_t hu_UtilRSAKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                               _kc_PublicKey* pubOut, hu_RSAKeyGetFn keyGet, hu_RSAKeySetFn keySet, _kc_GlobalCtx g);

#endif
