// ECC params and key objects of the provider (secp160r1), and the toolkit entries that make and use them.
#ifndef PAV_CRYPTO_PROVIDER_ECCPARAMS_H
#define PAV_CRYPTO_PROVIDER_ECCPARAMS_H

#include "crypto/provider/EcCurve.h"

constexpr uint32_t ECC_PARAMS_TAG = 0x2001;
constexpr uint32_t ECC_PRIVATE_KEY_TAG = 0x2002;
constexpr uint32_t ECC_PUBLIC_KEY_TAG = 0x2003;

// Mode: bit 0 strict point format on input; bits 1-2 the output point format (2, 4 or 6).
constexpr uint32_t ECC_MODE_DEFAULT = 4;

struct ecc_Params {
    uint32_t tag;
    uint32_t mode;
    eca_CurveCtx* curve;
    _kc_RNGCtx rng;  // not owned; may be null
};

struct ecc_PrivateKey {
    uint32_t tag;
    uint32_t size;  // bytes of the scalar buffer
    uint32_t* d;
};

struct ecc_PublicKey {
    uint32_t tag;
    eca_Point* Q;
};

inline ecc_Params* ecc_params(_kc_Params p) { return reinterpret_cast<ecc_Params*>(p); }
inline ecc_PrivateKey* ecc_private(_kc_PrivateKey k) { return reinterpret_cast<ecc_PrivateKey*>(k); }
inline ecc_PublicKey* ecc_public(_kc_PublicKey k) { return reinterpret_cast<ecc_PublicKey*>(k); }

// Byte lengths of the curve's field elements and of its order.
uint32_t ecc_FieldLength(const eca_CurveCtx* c);
uint32_t ecc_OrderLength(const eca_CurveCtx* c);
// RC_PARAMS_MISSING for null params, RC_PARAMS_INVALID for anything not made as ECC params, else 0.
uint32_t ecc_ParamsCheck(const ecc_Params* p);

uint32_t husw_ECCsecp160r1_2ParamsCreate(_kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut, _kc_GlobalCtx g);
uint32_t husw_ECCParamsDestroy(_kc_Params* paramsInOut, _kc_GlobalCtx g);
uint32_t husw_ECCParamsModeSet(uint32_t strict, uint32_t format, _kc_Params params, _kc_GlobalCtx g);
uint32_t husw_ECCParamsModeGet(_kc_Params params, uint32_t* strictOut, uint32_t* formatOut, _kc_GlobalCtx g);
// Eight length-pointer and buffer pairs: p, seed, a, b, G, n, h, OID.
uint32_t husw_ECCParamsGet(_kc_Params params, uint32_t* fieldTypeOut, uint32_t* pLen, uint8_t* p, uint32_t* seedLen,
                           uint8_t* seed, uint32_t* aLen, uint8_t* a, uint32_t* bLen, uint8_t* b, uint32_t* GLen,
                           uint8_t* G, uint32_t* nLen, uint8_t* n, uint32_t* hLen, uint8_t* h, uint32_t* oidLen,
                           uint8_t* oid, _kc_GlobalCtx g);

uint32_t husw_ECCKeyGen(_kc_Params params, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t husw_ECCKeySet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                        const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t ecc_KeyGenOrSet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                         const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t husw_ECCKeyGet(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* privLenInOut,
                        uint8_t* privBuf, uint32_t* pubLenInOut, uint8_t* pubBuf, _kc_GlobalCtx g);
uint32_t husw_ECCKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, _kc_GlobalCtx g);
uint32_t husw_ECCKeyExpand(_kc_Params params, uint32_t ignored, _kc_PublicKey pub, _kc_GlobalCtx g);
uint32_t husw_ECCKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                             _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t husw_ECCKeyPairExportData(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* lenInOut,
                                   uint8_t* buf, _kc_GlobalCtx g);
uint32_t husw_ECCKeyPairImportData(uint32_t length, const uint8_t* data, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                   _kc_Params* paramsOut, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                   _kc_GlobalCtx g);

// New key objects: a zero scalar of the order's word count; a point at infinity.
uint32_t ecc_PrivateKeyNew(const eca_CurveCtx* c, ecc_PrivateKey** out, _kc_GlobalCtx g);
uint32_t ecc_PublicKeyNew(const eca_CurveCtx* c, ecc_PublicKey** out, _kc_GlobalCtx g);

// Frees whichever key objects are given (zero-filled first) and sets the pointers to null.
void ecc_KeysFree(_kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, const eca_CurveCtx* c, _kc_GlobalCtx g);

#endif
