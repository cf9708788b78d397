// Implicit certificates (SEC 4 ECQV): key reconstruction, derivation and validation.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/EccSchemeUtil.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

// A key slot of a call: the key, and the codes for it missing and of the wrong kind.
struct PrivSlot {
    _kc_PrivateKey key;
    uint32_t missing, invalid;
};
struct PubSlot {
    _kc_PublicKey key;
    uint32_t missing, invalid;
};

// Params, then each key slot present, then e, then the tags in the same order.
uint32_t checkArgs(_kc_Params params, const PrivSlot* privs, size_t nPriv, const PubSlot* pubs, size_t nPub, bool withE,
                   uint32_t eLen, const uint8_t* e) {
    if (!params) return RC_PARAMS_MISSING;
    for (size_t i = 0; i < nPriv; ++i)
        if (!privs[i].key) return privs[i].missing;
    for (size_t i = 0; i < nPub; ++i)
        if (!pubs[i].key) return pubs[i].missing;
    if (withE && !eLen) return RC_INPUT_TOO_SHORT;
    if (withE && !e) return RC_INPUT_MISSING;
    if (ecc_params(params)->tag != ECC_PARAMS_TAG) return RC_PARAMS_INVALID;
    for (size_t i = 0; i < nPriv; ++i)
        if (ecc_private(privs[i].key)->tag != ECC_PRIVATE_KEY_TAG) return privs[i].invalid;
    for (size_t i = 0; i < nPub; ++i)
        if (ecc_public(pubs[i].key)->tag != ECC_PUBLIC_KEY_TAG) return pubs[i].invalid;
    return 0;
}

// e cut to bits(n) - 1 bits.
void scalarE(const eca_CurveCtx* c, uint32_t eLen, const uint8_t* e, uint32_t* out) {
    ecc_DigestToScalar(c, c->orderField->bits - 1, eLen, e, out);
}

// out = e k + a mod n as a new private key.
uint32_t privateCombination(_kc_Params params, const uint32_t* k, const uint32_t* a, uint32_t eLen, const uint8_t* e,
                            _kc_PrivateKey* out, _kc_GlobalCtx g) {
    const eca_CurveCtx* c = ecc_params(params)->curve;
    uint32_t es[FP_MAX_WORDS] = {};
    scalarE(c, eLen, e, es);
    ecc_PrivateKey* key = nullptr;
    uint32_t rc = ecc_PrivateKeyNew(c, &key, g);
    if (rc) return rc;
    ecc_OrderMul(c, es, k, key->d);
    ecc_OrderAdd(c, key->d, a, key->d);
    ecc_Wipe(es, sizeof es);
    *out = reinterpret_cast<_kc_PrivateKey>(key);
    return 0;
}

// A new public key holding R, normalised; a result at infinity is no key.
uint32_t publicFrom(const eca_CurveCtx* c, eca_Point* R, _kc_PublicKey* out, _kc_GlobalCtx g) {
    if (eca_fpIsPointAtInfinity(c, R)) return RC_POINT_AT_INFINITY;
    ecc_PublicKey* key = nullptr;
    uint32_t rc = ecc_PublicKeyNew(c, &key, g);
    if (rc) return rc;
    c->field->FinalRed(c->field, R->x);
    c->field->FinalRed(c->field, R->y);
    c->field->Copy(c->field, R->x, key->Q->x);
    c->field->Copy(c->field, R->y, key->Q->y);
    *out = reinterpret_cast<_kc_PublicKey>(key);
    return 0;
}

}  // namespace

uint32_t husw_ECQVPubKeyReconstGen(_kc_Params params, _kc_PublicKey A, _kc_PublicKey B, _kc_PublicKey* out,
                                   _kc_GlobalCtx g) {
    if (!out) return RC_VALUE_OUT_MISSING;
    const PubSlot pubs[2] = {{A, RC_EPHEMERAL_PUBLIC_KEY_MISSING, RC_EPHEMERAL_PUBLIC_KEY_INVALID},
                             {B, RC_PUBLIC_KEY_MISSING, RC_PUBLIC_KEY_INVALID}};
    if (uint32_t rc = checkArgs(params, nullptr, 0, pubs, 2, false, 0, nullptr)) return rc;
    *out = nullptr;
    const eca_CurveCtx* c = ecc_params(params)->curve;
    ecc_TempPoint R(c, g);
    if (!R.valid()) return RC_NO_MEMORY;
    uint32_t rc = ecc_PointAdd(c, ecc_public(A)->Q, ecc_public(B)->Q, R.get(), g);
    return rc ? rc : publicFrom(c, R.get(), out, g);
}

uint32_t husw_ECQVPriKeyReconstGen(_kc_Params params, _kc_PrivateKey a, _kc_PrivateKey k, uint32_t eLen,
                                   const uint8_t* e, _kc_PrivateKey* out, _kc_GlobalCtx g) {
    if (!out) return RC_VALUE_OUT_MISSING;
    const PrivSlot privs[2] = {{a, RC_PRIVATE_KEY_MISSING, RC_PRIVATE_KEY_INVALID},
                               {k, RC_EPHEMERAL_PRIVATE_KEY_MISSING, RC_EPHEMERAL_PRIVATE_KEY_INVALID}};
    if (uint32_t rc = checkArgs(params, privs, 2, nullptr, 0, true, eLen, e)) return rc;
    *out = nullptr;
    return privateCombination(params, ecc_private(k)->d, ecc_private(a)->d, eLen, e, out, g);
}

uint32_t husw_ECQVPriKeyDerive(_kc_Params params, _kc_PrivateKey k, _kc_PrivateKey r, uint32_t eLen, const uint8_t* e,
                               _kc_PrivateKey* out, _kc_GlobalCtx g) {
    if (!out) return RC_VALUE_OUT_MISSING;
    const PrivSlot privs[2] = {{k, RC_EPHEMERAL_PRIVATE_KEY_MISSING, RC_EPHEMERAL_PRIVATE_KEY_INVALID},
                               {r, RC_PRIVATE_KEY_MISSING, RC_PRIVATE_KEY_INVALID}};
    if (uint32_t rc = checkArgs(params, privs, 2, nullptr, 0, true, eLen, e)) return rc;
    *out = nullptr;
    return privateCombination(params, ecc_private(k)->d, ecc_private(r)->d, eLen, e, out, g);
}

uint32_t husw_ECQVPubKeyConv(_kc_Params params, _kc_PublicKey P, _kc_PublicKey Q, uint32_t eLen, const uint8_t* e,
                             _kc_PublicKey* out, _kc_GlobalCtx g) {
    if (!out) return RC_VALUE_OUT_MISSING;
    const PubSlot pubs[2] = {{P, RC_PUBLIC_KEY_MISSING, RC_PUBLIC_KEY_INVALID},
                             {Q, RC_PEER_STATIC_PUBLIC_KEY_MISSING, RC_PEER_STATIC_PUBLIC_KEY_INVALID}};
    if (uint32_t rc = checkArgs(params, nullptr, 0, pubs, 2, true, eLen, e)) return rc;
    *out = nullptr;
    const eca_CurveCtx* c = ecc_params(params)->curve;
    uint32_t es[FP_MAX_WORDS] = {}, one[FP_MAX_WORDS] = {1}, x[FP_MAX_WORDS];
    scalarE(c, eLen, e, es);
    ecc_TempPoint R(c, g);
    if (!R.valid()) return RC_NO_MEMORY;
    uint32_t rc = ecc_PointLinMult(c, es, ecc_public(P)->Q, one, ecc_public(Q)->Q, R.get(), x, g);
    return rc ? rc : publicFrom(c, R.get(), out, g);
}

uint32_t husw_ECQVPriKeyValidate(_kc_Params params, _kc_PrivateKey r, _kc_PublicKey A, _kc_PublicKey B, _kc_PublicKey C,
                                 uint32_t eLen, const uint8_t* e, uint32_t* resultOut, _kc_GlobalCtx g) {
    if (!resultOut) return RC_VALUE_OUT_MISSING;
    const PrivSlot privs[1] = {{r, RC_PRIVATE_KEY_MISSING, RC_PRIVATE_KEY_INVALID}};
    const PubSlot pubs[3] = {{A, RC_PUBLIC_KEY_MISSING, RC_PUBLIC_KEY_INVALID},
                             {B, RC_EPHEMERAL_PUBLIC_KEY_MISSING, RC_EPHEMERAL_PUBLIC_KEY_INVALID},
                             {C, RC_PEER_STATIC_PUBLIC_KEY_MISSING, RC_PEER_STATIC_PUBLIC_KEY_INVALID}};
    if (uint32_t rc = checkArgs(params, privs, 1, pubs, 3, true, eLen, e)) return rc;
    *resultOut = 0;
    const eca_CurveCtx* c = ecc_params(params)->curve;
    const fp_FieldCtx* f = c->field;
    ecc_TempPoint D(c, g), R(c, g);
    if (!D.valid() || !R.valid()) return RC_NO_MEMORY;
    // D = B - A; then r G + e D must be C.
    c->negate(c, ecc_public(A)->Q, D.get());
    uint32_t rc = ecc_PointAdd(c, ecc_public(B)->Q, D.get(), D.get(), g);
    if (rc) return rc;
    uint32_t es[FP_MAX_WORDS] = {}, x[FP_MAX_WORDS];
    scalarE(c, eLen, e, es);
    rc = ecc_PointLinMult(c, ecc_private(r)->d, c->basePoint, es, D.get(), R.get(), x, g);
    if (rc && rc != RC_POINT_AT_INFINITY) return rc;
    eca_Point* expected = ecc_public(C)->Q;
    *resultOut = rc == 0 && f->IsEqual(f, R.get()->x, expected->x) && f->IsEqual(f, R.get()->y, expected->y) ? 1 : 0;
    return 0;
}
