// Operations specialised for p = 2^160 - 2^31 - 1, where 2^160 is congruent to 2^31 + 1.
#include "crypto/provider/PrimeField.h"

#include "crypto/provider/Bignum.h"
#include "crypto/provider/PrimeFieldWords.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint64_t FOLD = 0x80000001u;  // 2^31 + 1

}  // namespace

void fp_CarryRed160a(const fp_FieldCtx*, uint32_t* a) {
    while (fpw::addWordAt(5, a, 0, FOLD))
        ;
}

void fp_BorrowRed160a(const fp_FieldCtx*, uint32_t* a) {
    uint32_t borrow;
    do {
        uint64_t d = uint64_t(a[0]) - FOLD;
        a[0] = uint32_t(d);
        borrow = uint32_t(d >> 63);
        for (int i = 1; i < 5 && borrow; ++i) borrow = a[i]-- == 0 ? 1 : 0;
    } while (borrow);
}

void fp_WordRed160a(const fp_FieldCtx* f, uint32_t* a) {
    if (fpw::addWordAt(5, a, 0, uint64_t(a[5]) * FOLD)) fp_CarryRed160a(f, a);
}

void fp_SizeRed160a(const fp_FieldCtx*, uint32_t* a, uint32_t* r) {
    uint32_t t[10];
    for (int i = 0; i < 10; ++i) t[i] = a[i];
    // Fold t9 .. t5 into the words five places lower; a carry out of the words still held is worth
    // 2^160 at the fold's low word.
    for (int i = 9; i >= 5; --i) {
        uint64_t x = t[i];
        t[i] = 0;
        uint32_t carry = fpw::addWordAt(i, t, i - 5, x * FOLD);
        while (carry) carry = fpw::addWordAt(i, t, i - 5, FOLD);
    }
    for (int i = 0; i < 5; ++i) r[i] = t[i];
}

void fp_FinalRed160a(const fp_FieldCtx*, uint32_t* a) {
    if ((a[4] & a[3] & a[2] & a[1]) == 0xFFFFFFFFu && a[0] >= 0x7FFFFFFFu) {
        a[0] += 0x80000001u;
        a[1] = a[2] = a[3] = a[4] = 0;
    }
}

void fp_Neg5(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r) {
    const uint32_t zero[5] = {0, 0, 0, 0, 0};
    f->Sub(f, zero, a, r);
}

uint32_t fp_SqrRoot160a(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r, _kc_YieldCtx yield) {
    // p = 3 mod 4: the root is a^((p+1)/4), (p+1)/4 = 2^158 - 2^29.
    uint32_t t[5], u[5];
    f->Copy(f, a, t);
    for (int e = 1; e <= 64; e *= 2) {
        f->Copy(f, t, u);
        for (int i = 0; i < e; ++i) f->Sqr(f, u, u);
        z_yield(yield);
        f->Mul(f, t, u, t);
    }
    f->Sqr(f, t, t);
    f->Mul(f, t, a, t);
    for (int i = 0; i < 28; ++i) f->Sqr(f, t, t);
    z_yield(yield);
    f->Sqr(f, t, r);
    f->Sqr(f, r, t);
    return f->IsEqual(f, t, a) ? 0 : RC_NO_SQUARE_ROOT;
}

uint32_t fp_invSpecific(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r) {
    const int n = f->words;
    uint32_t x[FP_MAX_WORDS];
    f->Copy(f, a, x);
    if (f->IsZero(f, x)) return RC_NOT_INVERTIBLE;
    // Pre-scale by 2^(64 n) so that the almost inverse leaves only a multiplication by a power of two.
    uint32_t w[2 * FP_MAX_WORDS];
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < n; ++i) {
            w[i] = 0;
            w[n + i] = x[i];
        }
        f->SizeRed(f, w, x);
    }
    f->FinalRed(f, x);
    int k = fp_almostInverse(f, x, x);
    if (k < 0) return RC_NOT_INVERTIBLE;
    int d = 64 * n - k;
    const int half = (n + 1) / 2;
    while (d > 31) {
        if (d > 32 * half) {
            for (int i = 0; i < 2 * n; ++i) w[i] = i >= half && i < half + n ? x[i - half] : 0;
            f->SizeRed(f, w, x);
            d -= 32 * half;
        } else {
            w[0] = 0;
            for (int i = 0; i < n; ++i) w[i + 1] = x[i];
            f->WordRed(f, w);
            f->Copy(f, w, x);
            d -= 32;
        }
    }
    if (d > 0) {
        w[n] = x[n - 1] >> (32 - d);
        fpw::shlInto(n, x, uint32_t(d), w);
        f->WordRed(f, w);
        f->Copy(f, w, x);
    }
    f->Copy(f, x, r);
    return 0;
}
