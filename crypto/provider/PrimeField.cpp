// Field operations shared by both contexts: addition, subtraction, products, tests and conversion.
#include "crypto/provider/PrimeField.h"

#include "crypto/provider/OctetString.h"
#include "crypto/provider/PrimeFieldWords.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

void fp_AddGen(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    if (fpw::add(f->words, a, b, r)) f->CarryRed(f, r);
}

void fp_SubGen(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    if (fpw::sub(f->words, a, b, r)) f->BorrowRed(f, r);
}

void fp_SclGen(const fp_FieldCtx* f, const uint32_t* a, uint32_t k, uint32_t* r) {
    int n = f->words;
    uint32_t t[FP_MAX_WORDS + 1];
    uint64_t c = 0;
    for (int i = 0; i < n; ++i) {
        c += uint64_t(a[i]) * k;
        t[i] = uint32_t(c);
        c >>= 32;
    }
    t[n] = uint32_t(c);
    f->WordRed(f, t);
    for (int i = 0; i < n; ++i) r[i] = t[i];
}

namespace {

// Product scanning: column c of the 2n-word product is summed in a three-word accumulator.
void mulFull(int n, const uint32_t* a, const uint32_t* b, uint32_t* t) {
    unsigned __int128 acc = 0;
    for (int c = 0; c < 2 * n - 1; ++c) {
        int lo = c < n ? 0 : c - n + 1;
        int hi = c < n ? c : n - 1;
        for (int i = lo; i <= hi; ++i) acc += uint64_t(a[i]) * b[c - i];
        t[c] = uint32_t(acc);
        acc >>= 32;
    }
    t[2 * n - 1] = uint32_t(acc);
}

// Squaring: cross products once, doubled, plus the diagonal.
void sqrFull(int n, const uint32_t* a, uint32_t* t) {
    unsigned __int128 acc = 0;
    for (int c = 0; c < 2 * n - 1; ++c) {
        int lo = c < n ? 0 : c - n + 1;
        int hi = c < n ? c : n - 1;
        unsigned __int128 cross = 0;
        for (int i = lo; i < c - i && i <= hi; ++i) cross += uint64_t(a[i]) * a[c - i];
        acc += cross << 1;
        if (c % 2 == 0) acc += uint64_t(a[c / 2]) * a[c / 2];
        t[c] = uint32_t(acc);
        acc >>= 32;
    }
    t[2 * n - 1] = uint32_t(acc);
}

}  // namespace

void fp_MulGen(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    uint32_t t[2 * FP_MAX_WORDS];
    mulFull(f->words, a, b, t);
    f->SizeRed(f, t, r);
}

void fp_SqrGen(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r) {
    uint32_t t[2 * FP_MAX_WORDS];
    sqrFull(f->words, a, t);
    f->SizeRed(f, t, r);
}

namespace {

int isZeroN(const fp_FieldCtx* f, uint32_t* a) {
    f->FinalRed(f, a);
    return fpw::isZero(f->words, a) ? 1 : 0;
}

int isUnityN(const fp_FieldCtx* f, uint32_t* a) {
    f->FinalRed(f, a);
    return a[0] == 1 && fpw::isZero(f->words - 1, a + 1) ? 1 : 0;
}

void setN(int n, uint32_t* a, uint32_t low) {
    a[0] = low;
    for (int i = 1; i < n; ++i) a[i] = 0;
}

int isEqualN(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b) {
    uint32_t t[FP_MAX_WORDS];
    f->Sub(f, a, b, t);
    return f->IsZero(f, t);
}

void copyN(int n, const uint32_t* src, uint32_t* dst) {
    if (dst <= src)
        for (int i = 0; i < n; ++i) dst[i] = src[i];
    else
        for (int i = n - 1; i >= 0; --i) dst[i] = src[i];
}

}  // namespace

int ff_IsZero5(const fp_FieldCtx* f, uint32_t* a) { return isZeroN(f, a); }
int ff_IsZero6(const fp_FieldCtx* f, uint32_t* a) { return isZeroN(f, a); }
int ff_IsUnity5(const fp_FieldCtx* f, uint32_t* a) { return isUnityN(f, a); }
int ff_IsUnity6(const fp_FieldCtx* f, uint32_t* a) { return isUnityN(f, a); }
void ff_SetToZero5(const fp_FieldCtx*, uint32_t* a) { setN(5, a, 0); }
void ff_SetToZero6(const fp_FieldCtx*, uint32_t* a) { setN(6, a, 0); }
void ff_SetToUnity5(const fp_FieldCtx*, uint32_t* a) { setN(5, a, 1); }
void ff_SetToUnity6(const fp_FieldCtx*, uint32_t* a) { setN(6, a, 1); }
int ff_IsEqual5(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b) { return isEqualN(f, a, b); }
int ff_IsEqual6(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b) { return isEqualN(f, a, b); }
void ff_Copy5(const fp_FieldCtx*, const uint32_t* src, uint32_t* dst) { copyN(5, src, dst); }
void ff_Copy6(const fp_FieldCtx*, const uint32_t* src, uint32_t* dst) { copyN(6, src, dst); }

uint32_t ff_ConvertToOS(const fp_FieldCtx* f, uint32_t* a, uint32_t pad, uint32_t* lenInOut, uint8_t* out) {
    if (!a) return RC_NOTHING_REQUESTED;
    if (!lenInOut) return RC_OUTPUT_LENGTH_MISSING;
    if (!out) {
        *lenInOut = 4 * uint32_t(f->words);
        return 0;
    }
    if (*lenInOut < (f->bits + 7) / 8) return RC_VALUE_TOO_LONG;
    f->FinalRed(f, a);
    *lenInOut = z_ConvertToOS(pad, uint32_t(f->words), a, *lenInOut, out);
    return 0;
}
