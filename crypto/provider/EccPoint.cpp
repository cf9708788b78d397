// Point objects, the shared point operations and the SEC 1 point encodings.
#include "crypto/provider/EccPoint.h"

#include "crypto/provider/EcScalarMult.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/OctetString.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

uint32_t ecc_PointNew(const eca_CurveCtx* c, eca_Point** out, _kc_GlobalCtx g) {
    if (!c) return RC_PARAMS_MISSING;
    if (!out) return RC_POINT_OUT_MISSING;
    auto* P = static_cast<eca_Point*>(husw_MemAllocZero(sizeof(eca_Point), g));
    if (!P) return RC_NO_MEMORY;
    P->multiply = c->mult;
    *out = P;
    return 0;
}

uint32_t ecc_PointFree(const eca_CurveCtx* c, eca_Point** inOut, _kc_GlobalCtx g) {
    if (!c) return RC_PARAMS_MISSING;
    if (!inOut || !*inOut) return RC_POINT_OUT_MISSING;
    eca_Point* P = *inOut;
    if (P->ownsTable && P->combTable) c->combTableDestroy(c, P, g);
    husw_MemWipeFree(P, sizeof(eca_Point), g);
    *inOut = nullptr;
    return 0;
}

// The platform may replace each of the three operations through the global context.
uint32_t ecc_PointAdd(const eca_CurveCtx* c, eca_Point* P, eca_Point* Q, eca_Point* R, _kc_GlobalCtx g) {
    if (g && g->eccArith.pointAdd) return g->eccArith.pointAdd(c, P, Q, R, g);
    return c->add(c, P, Q, R);
}

uint32_t ecc_PointMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g) {
    if (g && g->eccArith.pointMult) return g->eccArith.pointMult(c, k, P, R, g);
    return P->multiply(c, k, P, R, g);
}

uint32_t ecc_PointLinMult(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                          eca_Point* R, uint32_t* x, _kc_GlobalCtx g) {
    if (g && g->eccArith.pointLinMult) return g->eccArith.pointLinMult(c, k1, P1, k2, P2, R, x, g);
    return c->linMultX(c, k1, P1, k2, P2, R, x, g);
}

namespace {

uint32_t fieldLength(const eca_CurveCtx* c) { return (c->field->bits + 7) / 8; }

}  // namespace

uint32_t ecc_PointSize(const eca_CurveCtx* c, uint32_t format) {
    return format == ECC_FORMAT_COMPRESSED ? fieldLength(c) + 1 : 2 * fieldLength(c) + 1;
}

void ecc_PointFormat(const eca_CurveCtx* c, uint32_t mode, uint32_t* formatOut, uint32_t* sizeOut) {
    *formatOut = mode & 6;
    *sizeOut = ecc_PointSize(c, *formatOut);
}

uint32_t ecc_PointFormatOfOS(const eca_CurveCtx* c, uint32_t mode, uint8_t first, uint32_t* formatOut,
                             uint32_t* sizeOut) {
    uint32_t format;
    switch (first) {
    case 2:
    case 3: format = ECC_FORMAT_COMPRESSED; break;
    case 4: format = ECC_FORMAT_UNCOMPRESSED; break;
    case 6:
    case 7: format = ECC_FORMAT_HYBRID; break;
    default: return RC_INPUT_INVALID;
    }
    if ((mode & 1) && format != (mode & 6)) return RC_INPUT_INVALID;
    *formatOut = format;
    *sizeOut = ecc_PointSize(c, format);
    return 0;
}

uint32_t ecc_PointToOS(const eca_CurveCtx* c, eca_Point* P, uint32_t format, uint32_t length, uint8_t* out) {
    if (!out) return RC_OUTPUT_BUFFER_MISSING;
    const uint32_t size = ecc_PointSize(c, format);
    if (length < size) return RC_LENGTH_INVALID;
    for (uint32_t i = 0; i < length; ++i) out[i] = 0;
    const fp_FieldCtx* f = c->field;
    const uint32_t flen = fieldLength(c);
    uint32_t x[FP_MAX_WORDS], y[FP_MAX_WORDS];
    f->Copy(f, P->x, x);
    f->Copy(f, P->y, y);
    f->FinalRed(f, x);
    f->FinalRed(f, y);
    const uint8_t odd = uint8_t(y[0] & 1);
    out[0] = format == ECC_FORMAT_COMPRESSED ? uint8_t(2 + odd) : format == ECC_FORMAT_HYBRID ? uint8_t(6 + odd) : 4;
    uint32_t len = flen;
    if (f->ConvertToOS(f, x, 1, &len, out + 1) || len != flen) return RC_ENCODING_FAILED;
    if (format != ECC_FORMAT_COMPRESSED) {
        len = flen;
        if (f->ConvertToOS(f, y, 1, &len, out + 1 + flen) || len != flen) return RC_ENCODING_FAILED;
    }
    return 0;
}

uint32_t ecc_PointFromOS(const eca_CurveCtx* c, uint32_t length, const uint8_t* in, eca_Point* P) {
    if (length < 1 || in[0] < 2 || in[0] > 7 || in[0] == 5) return RC_INPUT_INVALID;
    const bool compressed = in[0] < 4;
    const fp_FieldCtx* f = c->field;
    const uint32_t n = uint32_t(f->words);
    const uint32_t flen = fieldLength(c);
    if (length < 1 + (compressed ? flen : 2 * flen)) return RC_LENGTH_INVALID;
    uint32_t x[FP_MAX_WORDS] = {}, y[FP_MAX_WORDS] = {}, r[FP_MAX_WORDS], t[FP_MAX_WORDS];
    uint32_t rc = z_ConvertFromOS(flen, in + 1, n, x);
    if (!rc && !compressed) rc = z_ConvertFromOS(flen, in + 1 + flen, n, y);
    if (rc) return rc;
    auto belowP = [&](const uint32_t* v) {
        for (uint32_t i = n; i-- > 0;)
            if (v[i] != f->modulus[i]) return v[i] < f->modulus[i];
        return false;
    };
    if (!belowP(x) || (!compressed && !belowP(y))) return RC_INPUT_INVALID;
    const uint32_t* h = c->cofactor;
    for (int i = 0; i < c->orderField->words; ++i)
        if (h[i] != (i == 0 ? 1u : 0u)) return RC_CURVE_UNSUPPORTED;
    // r = x^3 + a x + b
    f->Sqr(f, x, r);
    f->Add(f, r, c->a, r);
    f->Mul(f, r, x, r);
    f->Add(f, r, c->b, r);
    if (compressed) {
        if (!f->SqrRoot || f->SqrRoot(f, r, y, c->yield)) return RC_INPUT_INVALID;
        f->FinalRed(f, y);
        if ((y[0] & 1) != (in[0] & 1u)) {
            f->Neg(f, y, y);
            f->FinalRed(f, y);
        }
    }
    f->Sqr(f, y, t);
    if (!f->IsEqual(f, t, r)) return RC_INPUT_INVALID;
    f->Copy(f, x, P->x);
    f->Copy(f, y, P->y);
    return 0;
}

void ecc_TruncateToBits(uint32_t bits, uint32_t* lenInOut, uint8_t* buf) {
    const uint32_t want = (bits + 7) / 8;
    if (*lenInOut < want) return;
    *lenInOut = want;
    const uint32_t shift = bits % 8 ? 8 - bits % 8 : 0;
    if (!shift) return;
    for (uint32_t i = want; i-- > 0;) buf[i] = uint8_t((buf[i] >> shift) | (i ? buf[i - 1] << (8 - shift) : 0));
}
