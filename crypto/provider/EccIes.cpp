// ECIES, fixed form (SEC 1): X9.63 KDF with SHA-1 and HMAC-SHA1; ciphertext R || C || T.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/EccSchemeUtil.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint32_t TAG_LEN = 20;

uint32_t checkCurve(const ecc_Params* p) { return p->curve && p->curve->tag == ECA_CURVE_TAG ? 0 : RC_PARAMS_INVALID; }

// Key and params checks shared by both directions, in their order.
template <class Key>
uint32_t checkKey(const ecc_Params* p, const Key* key, uint32_t keyMissing, uint32_t keyTag, uint32_t keyInvalid,
                  uint32_t info2Len, const uint8_t* info2) {
    if (uint32_t rc = ecc_KeyCheck(p, key, keyMissing, keyTag, keyInvalid)) return rc;
    if (uint32_t rc = checkCurve(p)) return rc;
    if (info2Len && !info2) return RC_SHARED_INFO_MISSING;
    return 0;
}

// Z = x(scalar P), field length bytes.
uint32_t sharedZ(const eca_CurveCtx* c, const uint32_t* scalar, eca_Point* P, uint8_t* z, _kc_GlobalCtx g) {
    ecc_TempPoint S(c, g);
    if (!S.valid()) return RC_NO_MEMORY;
    uint32_t rc = ecc_PointMult(c, scalar, P, S.get(), g);
    if (rc == RC_POINT_AT_INFINITY) return RC_SHARED_SECRET_INFINITY;
    if (rc) return rc;
    uint32_t len = ecc_FieldLength(c);
    return c->field->ConvertToOS(c->field, S.get()->x, 1, &len, z);
}

// T = HMAC-SHA1(key, C || info2).
uint32_t tag(const uint8_t* key, uint32_t cLen, const uint8_t* C, uint32_t info2Len, const uint8_t* info2, uint8_t* out,
             _kc_YieldCtx yield, _kc_GlobalCtx g) {
    _kc_Context mac = nullptr;
    uint32_t rc = ecc_HmacSha1Begin(TAG_LEN, key, yield, &mac, g);
    if (rc) return rc;
    rc = ecc_HmacSha1Update(mac, cLen, C, g);
    if (!rc && info2Len) rc = ecc_HmacSha1Update(mac, info2Len, info2, g);
    uint32_t endRc = ecc_HmacSha1End(&mac, TAG_LEN, out, g);
    return rc ? rc : endRc;
}

}  // namespace

uint32_t husw_ECIESEncrypt(_kc_Params params, _kc_PublicKey pub, uint32_t info1Len, const uint8_t* info1,
                           uint32_t info2Len, const uint8_t* info2, uint32_t msgLen, const uint8_t* msg,
                           uint32_t* ctLenInOut, uint8_t* ct, _kc_GlobalCtx g) {
    if (uint32_t rc = ecc_IesBufferCheck(ctLenInOut, msgLen, msg)) return rc;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = checkKey(p, ecc_public(pub), RC_PUBLIC_KEY_MISSING, ECC_PUBLIC_KEY_TAG, RC_PUBLIC_KEY_INVALID,
                               info2Len, info2))
        return rc;
    const eca_CurveCtx* c = p->curve;
    uint32_t format = 0, pointSize = 0;
    ecc_PointFormat(c, p->mode, &format, &pointSize);
    const uint32_t total = pointSize + msgLen + TAG_LEN;
    if (!ct) {
        *ctLenInOut = total;
        return 0;
    }
    if (*ctLenInOut < total) return RC_OUTPUT_TOO_SMALL;
    _kc_PrivateKey k = nullptr;
    _kc_PublicKey R = nullptr;
    uint32_t rc = ecc_KeyGenOrSet(params, 0, nullptr, 0, nullptr, &k, &R, g);
    if (rc) return rc;
    uint8_t z[4 * FP_MAX_WORDS];
    const uint32_t zLen = ecc_FieldLength(c);
    rc = ecc_PointToOS(c, ecc_public(R)->Q, format, pointSize, ct);
    if (!rc) rc = sharedZ(c, ecc_private(k)->d, ecc_public(pub)->Q, z, g);
    uint8_t* C = ct + pointSize;
    uint8_t* T = C + msgLen;
    if (!rc) rc = husw_KDFANSISHA1Derive(zLen, z, info1Len, info1, msgLen + TAG_LEN, C, g);
    if (!rc) {
        for (uint32_t i = 0; i < msgLen; ++i) C[i] ^= msg[i];
        rc = tag(T, msgLen, C, info2Len, info2, T, c->yield, g);
    }
    ecc_Wipe(z, sizeof z);
    ecc_KeysFree(&k, &R, c, g);
    if (rc) {
        ecc_Wipe(ct, total);
        return rc;
    }
    *ctLenInOut = total;
    return 0;
}

uint32_t husw_ECIESDecrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t info1Len, const uint8_t* info1,
                           uint32_t info2Len, const uint8_t* info2, uint32_t ctLen, const uint8_t* ct,
                           uint32_t* msgLenInOut, uint8_t* msg, _kc_GlobalCtx g) {
    if (uint32_t rc = ecc_IesBufferCheck(msgLenInOut, ctLen, ct)) return rc;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = checkKey(p, ecc_private(priv), RC_PRIVATE_KEY_MISSING, ECC_PRIVATE_KEY_TAG,
                               RC_PRIVATE_KEY_INVALID, info2Len, info2))
        return rc;
    const eca_CurveCtx* c = p->curve;
    uint32_t pointSize = 0, msgLen = 0;
    if (uint32_t rc = ecc_IesCiphertextSplit(c, p->mode, ct, ctLen, TAG_LEN, &pointSize, &msgLen)) return rc;
    if (!msg) {
        *msgLenInOut = msgLen;
        return 0;
    }
    if (*msgLenInOut < msgLen) return RC_OUTPUT_TOO_SMALL;
    ecc_TempPoint R(c, g);
    if (!R.valid()) return RC_NO_MEMORY;
    uint32_t rc = ecc_PointFromOS(c, pointSize, ct, R.get());
    if (rc) return rc;
    const uint32_t kLen = msgLen + TAG_LEN;
    auto* K = static_cast<uint8_t*>(husw_MemAllocZero(kLen, g));
    if (!K) return RC_NO_MEMORY;
    uint8_t z[4 * FP_MAX_WORDS];
    uint8_t T[TAG_LEN];
    const uint8_t* C = ct + pointSize;
    rc = sharedZ(c, ecc_private(priv)->d, R.get(), z, g);
    if (!rc) rc = husw_KDFANSISHA1Derive(ecc_FieldLength(c), z, info1Len, info1, kLen, K, g);
    if (!rc) rc = tag(K + msgLen, msgLen, C, info2Len, info2, T, c->yield, g);
    if (!rc && !ecc_EqualConstantTime(T, C + msgLen, TAG_LEN)) rc = RC_MAC_MISMATCH;
    if (!rc) {
        for (uint32_t i = 0; i < msgLen; ++i) msg[i] = uint8_t(C[i] ^ K[i]);
        *msgLenInOut = msgLen;
    }
    ecc_Wipe(z, sizeof z);
    husw_MemWipeFree(K, kLen, g);
    return rc;
}
