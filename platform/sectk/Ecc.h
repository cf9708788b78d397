// Elliptic-curve entry points of the security toolkit: each reaches the registered ECC provider entry.
#ifndef ZEL_SECTK_ECC_H
#define ZEL_SECTK_ECC_H

#include "platform/sectk/types.h"

// Curve identifier of secp160r1 in the toolkit's numbering (its params creator slot).
constexpr uint32_t HU_CURVE_SECP160R1 = 12;

typedef uint32_t (*hu_EccParamsCreateFn)(_kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_EccParamsDestroyFn)(_kc_Params* paramsInOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_EccParamsModeSetFn)(uint32_t strict, uint32_t format, _kc_Params params, _kc_GlobalCtx g);
typedef uint32_t (*hu_EccParamsGetFn)(_kc_Params params, uint32_t* fieldTypeOut, uint32_t* pLen, uint8_t* p,
                                      uint32_t* seedLen, uint8_t* seed, uint32_t* aLen, uint8_t* a, uint32_t* bLen,
                                      uint8_t* b, uint32_t* GLen, uint8_t* G, uint32_t* nLen, uint8_t* n,
                                      uint32_t* hLen, uint8_t* h, uint32_t* oidLen, uint8_t* oid, _kc_GlobalCtx g);
typedef uint32_t (*hu_EccKeyGenFn)(_kc_Params params, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_EccKeySetFn)(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                                   const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                   _kc_GlobalCtx g);
typedef uint32_t (*hu_EccKeyDestroyFn)(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut,
                                       _kc_GlobalCtx g);
typedef uint32_t (*hu_EcdhRawSharedGenFn)(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub,
                                          uint32_t* secretLenInOut, uint8_t* secret, _kc_GlobalCtx g);

typedef uint32_t (*hu_EccKeyGetFn)(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* privLenInOut,
                                   uint8_t* privBuf, uint32_t* pubLenInOut, uint8_t* pubBuf, _kc_GlobalCtx g);

// New keys with the same values as the given ones (either may be null), through the given get and set entries.
uint32_t hu_UtilECCKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                               _kc_PublicKey* pubOut, hu_EccKeyGetFn keyGet, hu_EccKeySetFn keySet, _kc_GlobalCtx g);

uint32_t hu_ECCParamsCreate(uint32_t curveId, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut,
                            _kc_GlobalCtx g);
uint32_t hu_ECCParamsDestroy(_kc_Params* paramsInOut, _kc_GlobalCtx g);
uint32_t hu_ECCParamsModeSet(uint32_t strict, uint32_t format, _kc_Params params, _kc_GlobalCtx g);
// The toolkit's identifier of the params' curve, found from the curve's object identifier.
uint32_t hu_ECCParamsInfo(_kc_Params params, uint32_t* curveIdOut, _kc_GlobalCtx g);
uint32_t hu_ECCKeyGen(_kc_Params params, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t hu_ECCKeySet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                      const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t hu_ECCKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, _kc_GlobalCtx g);
uint32_t hu_ECDHCofacRawSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* secretLenInOut,
                                  uint8_t* secret, _kc_GlobalCtx g);

#endif
