#include "crypto/provider/EccSchemeUtil.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/OctetString.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/resultCodes.h"

const hash_Methods* ecc_Sha1Methods() {
    static const hash_Methods methods = {
        20, husw_SHA1Begin, husw_SHA1Hash, husw_SHA1End, husw_SHA1DigestGet, husw_SHA1CtxReset, 0};
    return &methods;
}

ecc_TempPoint::ecc_TempPoint(const eca_CurveCtx* c, _kc_GlobalCtx g) : m_c(c), m_g(g) { ecc_PointNew(c, &m_point, g); }

ecc_TempPoint::~ecc_TempPoint() {
    if (m_point) ecc_PointFree(m_c, &m_point, m_g);
}

void ecc_DigestToScalar(const eca_CurveCtx* c, uint32_t bits, uint32_t len, const uint8_t* digest, uint32_t* e) {
    const fp_FieldCtx* o = c->orderField;
    uint8_t buf[4 * 2 * FP_MAX_WORDS];
    uint32_t n = len;
    if (n > sizeof buf)  // longer digests keep only their leftmost bytes anyway
        n = sizeof buf;
    for (uint32_t i = 0; i < n; ++i) buf[i] = digest[i];
    if (8 * len > bits) ecc_TruncateToBits(bits, &n, buf);
    uint32_t wide[2 * FP_MAX_WORDS] = {};
    z_ConvertFromOS(n, buf, uint32_t(2 * o->words), wide);
    o->SizeRed(o, wide, e);
    o->FinalRed(o, e);
    ecc_Wipe(buf, sizeof buf);
    ecc_Wipe(wide, sizeof wide);
}

void ecc_OrderMul(const eca_CurveCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    const fp_FieldCtx* o = c->orderField;
    o->Mul(o, a, b, r);
    o->FinalRed(o, r);
}

void ecc_OrderAdd(const eca_CurveCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    const fp_FieldCtx* o = c->orderField;
    o->Add(o, a, b, r);
    o->FinalRed(o, r);
}

void ecc_Wipe(void* p, uint32_t bytes) {
    auto* v = static_cast<volatile uint8_t*>(p);
    for (uint32_t i = 0; i < bytes; ++i) v[i] = 0;
}

uint32_t ecc_IesBufferCheck(const uint32_t* outLenInOut, uint32_t inLen, const uint8_t* in) {
    if (!outLenInOut) return RC_RESULT_LENGTH_MISSING;
    if (!inLen) return RC_INPUT_LENGTH_INVALID;
    if (!in) return RC_INPUT_MISSING;
    return 0;
}

uint32_t ecc_IesCiphertextSplit(const eca_CurveCtx* c, uint32_t mode, const uint8_t* ct, uint32_t ctLen,
                                uint32_t tagLen, uint32_t* pointSize, uint32_t* msgLen) {
    uint32_t format = 0;
    if (uint32_t rc = ecc_PointFormatOfOS(c, mode, ct[0], &format, pointSize)) return rc;
    // The point and the tag must fit before the message length is worked out.
    if (ctLen < *pointSize + tagLen) return RC_INPUT_LENGTH_INVALID;
    *msgLen = ctLen - *pointSize - tagLen;
    return 0;
}

bool ecc_EqualConstantTime(const uint8_t* a, const uint8_t* b, uint32_t len) {
    uint8_t diff = 0;
    for (uint32_t i = 0; i < len; ++i) diff |= uint8_t(a[i] ^ b[i]);
    return diff == 0;
}
