// ECDSA (ANSI X9.62) and Nyberg-Rueppel (IEEE 1363) signatures on a digest the caller computed.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/EccSchemeUtil.h"
#include "crypto/provider/OctetString.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

enum class Scheme { Ecdsa, Nr };

// x of a point as a scalar modulo n.
void xModN(const eca_CurveCtx* c, eca_Point* P, uint32_t* out) {
    const fp_FieldCtx* f = c->field;
    const fp_FieldCtx* o = c->orderField;
    uint32_t x[FP_MAX_WORDS] = {};
    f->Copy(f, P->x, x);
    f->FinalRed(f, x);
    uint32_t wide[2 * FP_MAX_WORDS] = {};
    for (int i = 0; i < f->words; ++i) wide[i] = x[i];
    o->SizeRed(o, wide, out);
    o->FinalRed(o, out);
}

bool isZeroScalar(const eca_CurveCtx* c, const uint32_t* a) {
    uint32_t acc = 0;
    for (int i = 0; i < c->orderField->words; ++i) acc |= a[i];
    return acc == 0;
}

// Reads a signature component: below n and not 0.
bool readComponent(const eca_CurveCtx* c, uint32_t len, const uint8_t* in, uint32_t* out) {
    const fp_FieldCtx* o = c->orderField;
    if (z_ConvertFromOS(len, in, uint32_t(o->words), out)) return false;
    for (int i = o->words - 1; i >= 0; --i)
        if (out[i] != o->modulus[i]) return out[i] < o->modulus[i] && !isZeroScalar(c, out);
    return false;
}

uint32_t checkCurve(const ecc_Params* p) {
    const eca_CurveCtx* c = p->curve;
    return c->field->words > c->orderField->words + 1 ? RC_PARAMS_INVALID : 0;
}

uint32_t sign(Scheme scheme, _kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
              uint32_t* sLen, uint8_t* s, uint32_t* rLen, uint8_t* r, _kc_GlobalCtx g) {
    if (!digest) return RC_INPUT_MISSING;
    if (!digestLen) return RC_INPUT_LENGTH_INVALID;
    if (!rLen) return RC_SIG_R_LENGTH_MISSING;
    if (!sLen) return RC_SIG_S_LENGTH_MISSING;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc =
            ecc_KeyCheck(p, ecc_private(priv), RC_PRIVATE_KEY_MISSING, ECC_PRIVATE_KEY_TAG, RC_PRIVATE_KEY_INVALID))
        return rc;
    if (uint32_t rc = checkCurve(p)) return rc;
    const eca_CurveCtx* c = p->curve;
    const fp_FieldCtx* o = c->orderField;
    const uint32_t olen = ecc_OrderLength(c);
    if (!s || !r) {
        if (!s) *sLen = olen;
        if (!r) *rLen = olen;
        return 0;
    }
    if (*sLen < olen) return RC_SIG_S_LENGTH_INVALID;
    if (*rLen < olen) return RC_SIG_R_LENGTH_INVALID;
    const uint32_t* d = ecc_private(priv)->d;
    uint32_t e[FP_MAX_WORDS] = {}, rr[FP_MAX_WORDS] = {}, ss[FP_MAX_WORDS] = {}, t[FP_MAX_WORDS] = {};
    ecc_DigestToScalar(c, o->bits, digestLen, digest, e);
    uint32_t rc = 0;
    while (true) {
        _kc_PrivateKey k = nullptr;
        _kc_PublicKey K = nullptr;
        rc = ecc_KeyGenOrSet(params, 0, nullptr, 0, nullptr, &k, &K, g);
        if (rc) break;
        const uint32_t* kd = ecc_private(k)->d;
        xModN(c, ecc_public(K)->Q, rr);
        bool again = false;
        if (scheme == Scheme::Ecdsa) {
            again = isZeroScalar(c, rr);
            if (!again) {
                ecc_OrderMul(c, d, rr, t);
                ecc_OrderAdd(c, e, t, t);
                rc = o->Inv(o, kd, ss);
                if (!rc) ecc_OrderMul(c, ss, t, ss);
            }
        } else {
            ecc_OrderAdd(c, rr, e, rr);
            again = isZeroScalar(c, rr);
            if (!again) {
                ecc_OrderMul(c, d, rr, t);
                o->Sub(o, kd, t, ss);
                o->FinalRed(o, ss);
            }
        }
        ecc_KeysFree(&k, &K, c, g);
        if (rc) break;
        if (again || isZeroScalar(c, ss)) continue;
        z_ConvertToOS(1, uint32_t(o->words), ss, olen, s);
        z_ConvertToOS(1, uint32_t(o->words), rr, olen, r);
        *sLen = olen;
        *rLen = olen;
        break;
    }
    ecc_Wipe(t, sizeof t);
    ecc_Wipe(ss, sizeof ss);
    return rc;
}

uint32_t verify(Scheme scheme, _kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                uint32_t sLen, const uint8_t* s, uint32_t rLen, const uint8_t* r, uint32_t* resultOut,
                _kc_GlobalCtx g) {
    if (!digest) return RC_INPUT_MISSING;
    if (!digestLen) return RC_INPUT_LENGTH_INVALID;
    if (!resultOut) return RC_VALUE_OUT_MISSING;
    *resultOut = 0;
    if (!r) return RC_SIG_R_MISSING;
    if (!s) return RC_SIG_S_MISSING;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc =
            ecc_KeyCheck(p, ecc_public(pub), RC_PUBLIC_KEY_MISSING, ECC_PUBLIC_KEY_TAG, RC_PUBLIC_KEY_INVALID))
        return rc;
    if (uint32_t rc = checkCurve(p)) return rc;
    const eca_CurveCtx* c = p->curve;
    const fp_FieldCtx* o = c->orderField;
    const uint32_t olen = ecc_OrderLength(c);
    if (sLen != olen) return RC_SIG_S_LENGTH_INVALID;
    if (rLen != sLen) return RC_SIG_R_LENGTH_INVALID;
    uint32_t e[FP_MAX_WORDS] = {}, ss[FP_MAX_WORDS] = {}, rr[FP_MAX_WORDS] = {}, w[FP_MAX_WORDS] = {};
    uint32_t u1[FP_MAX_WORDS] = {}, u2[FP_MAX_WORDS] = {}, x[FP_MAX_WORDS] = {};
    if (!readComponent(c, sLen, s, ss)) return RC_SIGNATURE_INVALID;
    if (scheme == Scheme::Ecdsa && o->Inv(o, ss, w)) return RC_SIGNATURE_INVALID;
    if (!readComponent(c, rLen, r, rr)) return RC_SIGNATURE_INVALID;
    ecc_DigestToScalar(c, o->bits, digestLen, digest, e);
    ecc_TempPoint P(c, g);
    if (!P.valid()) return RC_NO_MEMORY;
    uint32_t rc;
    if (scheme == Scheme::Ecdsa) {
        ecc_OrderMul(c, e, w, u1);
        ecc_OrderMul(c, rr, w, u2);
        rc = ecc_PointLinMult(c, u1, c->basePoint, u2, ecc_public(pub)->Q, P.get(), x, g);
    } else {
        rc = ecc_PointLinMult(c, ss, c->basePoint, rr, ecc_public(pub)->Q, P.get(), x, g);
    }
    if (rc == RC_POINT_AT_INFINITY) return RC_SIGNATURE_INVALID;
    if (rc) return rc;
    uint32_t xn[FP_MAX_WORDS] = {};
    xModN(c, P.get(), xn);
    if (scheme == Scheme::Ecdsa) {
        *resultOut = o->IsEqual(o, xn, rr) ? 1 : 0;
    } else {
        uint32_t e2[FP_MAX_WORDS] = {};
        o->Sub(o, rr, xn, e2);
        *resultOut = o->IsEqual(o, e2, e) ? 1 : 0;
    }
    return 0;
}

}  // namespace

uint32_t husw_ECDSANoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
                              uint32_t* sLen, uint8_t* s, uint32_t* rLen, uint8_t* r, _kc_GlobalCtx g) {
    return sign(Scheme::Ecdsa, params, priv, digestLen, digest, sLen, s, rLen, r, g);
}

uint32_t husw_ECDSANoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                                uint32_t sLen, const uint8_t* s, uint32_t rLen, const uint8_t* r, uint32_t* resultOut,
                                _kc_GlobalCtx g) {
    return verify(Scheme::Ecdsa, params, pub, digestLen, digest, sLen, s, rLen, r, resultOut, g);
}

uint32_t husw_ECNRNoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
                             uint32_t* sLen, uint8_t* s, uint32_t* rLen, uint8_t* r, _kc_GlobalCtx g) {
    return sign(Scheme::Nr, params, priv, digestLen, digest, sLen, s, rLen, r, g);
}

uint32_t husw_ECNRNoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                               uint32_t sLen, const uint8_t* s, uint32_t rLen, const uint8_t* r, uint32_t* resultOut,
                               _kc_GlobalCtx g) {
    return verify(Scheme::Nr, params, pub, digestLen, digest, sLen, s, rLen, r, resultOut, g);
}
