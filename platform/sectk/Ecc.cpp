#include "platform/sectk/Ecc.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The ECC table keeps untyped entries; each entry point knows its own signature.
template <typename Fn>
Fn entry(hu_ProvFn f) {
    return reinterpret_cast<Fn>(f);
}

// Curves the toolkit knows by object identifier (DER: tag, length, arcs).
struct KnownCurve {
    uint32_t id;
    uint8_t oid[7];
};
const KnownCurve KNOWN_CURVES[] = {
    {HU_CURVE_SECP160R1, {0x06, 0x05, 0x2B, 0x81, 0x04, 0x00, 0x08}},
};

}  // namespace

#define HU_ECC_DISPATCH(field, Fn, ...)            \
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;      \
    if (!g->ecc.field) return RC_PROVIDER_MISSING; \
    return entry<Fn>(g->ecc.field)(__VA_ARGS__, g);

uint32_t hu_ECCParamsCreate(uint32_t curveId, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut,
                            _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (curveId < 1 || curveId > HU_ECC_CURVE_SLOTS) return RC_INPUT_INVALID;
    if (!g->ecc.paramsCreate[curveId - 1]) return RC_PROVIDER_MISSING;
    return entry<hu_EccParamsCreateFn>(g->ecc.paramsCreate[curveId - 1])(rng, yield, paramsOut, g);
}

uint32_t hu_ECCParamsDestroy(_kc_Params* paramsInOut,
                             _kc_GlobalCtx g){HU_ECC_DISPATCH(paramsDestroy, hu_EccParamsDestroyFn, paramsInOut)}

uint32_t hu_ECCParamsModeSet(uint32_t strict, uint32_t format, _kc_Params params, _kc_GlobalCtx g){
    HU_ECC_DISPATCH(paramsModeSet, hu_EccParamsModeSetFn, strict, format, params)}

uint32_t hu_ECCParamsInfo(_kc_Params params, uint32_t* curveIdOut, _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!curveIdOut) return RC_OUTPUT_MISSING;
    if (!g->ecc.paramsGet) return RC_PROVIDER_MISSING;
    uint8_t oid[32];
    uint32_t oidLen = sizeof oid;
    uint32_t rc = entry<hu_EccParamsGetFn>(g->ecc.paramsGet)(params, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, &oidLen, oid, g);
    if (rc) return rc;
    for (const KnownCurve& curve : KNOWN_CURVES) {
        if (oidLen == sizeof curve.oid && std::memcmp(oid, curve.oid, oidLen) == 0) {
            *curveIdOut = curve.id;
            return 0;
        }
    }
    return RC_INPUT_INVALID;
}

uint32_t hu_ECCKeyGen(_kc_Params params, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                      _kc_GlobalCtx g){HU_ECC_DISPATCH(keyGen, hu_EccKeyGenFn, params, privOut, pubOut)}

uint32_t hu_ECCKeySet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                      const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g){
    HU_ECC_DISPATCH(keySet, hu_EccKeySetFn, params, privLen, privValue, pubLen, pubValue, privOut, pubOut)}

uint32_t hu_ECCKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut,
                          _kc_GlobalCtx g){HU_ECC_DISPATCH(keyDestroy, hu_EccKeyDestroyFn, params, privInOut, pubInOut)}

uint32_t hu_ECDHCofacRawSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* secretLenInOut,
                                  uint8_t* secret, _kc_GlobalCtx g){
    HU_ECC_DISPATCH(ecdhCofacRawSharedGen, hu_EcdhRawSharedGenFn, params, priv, pub, secretLenInOut, secret)}

uint32_t hu_UtilECCKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                               _kc_PublicKey* pubOut, hu_EccKeyGetFn keyGet, hu_EccKeySetFn keySet, _kc_GlobalCtx g) {
    if (!keyGet || !keySet) return RC_PROVIDER_MISSING;
    uint32_t privLen = 0, pubLen = 0;
    uint32_t rc = keyGet(params, priv, pub, priv ? &privLen : nullptr, nullptr, pub ? &pubLen : nullptr, nullptr, g);
    if (rc) return rc;
    std::vector<uint8_t> privValue(privLen), pubValue(pubLen);
    rc = keyGet(params, priv, pub, priv ? &privLen : nullptr, privValue.data(), pub ? &pubLen : nullptr,
                pubValue.data(), g);
    if (!rc)
        rc = keySet(params, privLen, priv ? privValue.data() : nullptr, pubLen, pub ? pubValue.data() : nullptr,
                    priv ? privOut : nullptr, pub ? pubOut : nullptr, g);
    std::fill(privValue.begin(), privValue.end(), 0);
    return rc;
}
