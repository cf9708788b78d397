// Reductions for any modulus, driven only by its words and bit length.
#include "crypto/provider/PrimeField.h"

#include "crypto/provider/PrimeFieldWords.h"

namespace {

// The modulus shifted so that its top bit is bit 32 n - 1 (a multiple of the modulus).
void shiftedModulus(const fp_FieldCtx* f, uint32_t* m) {
    fpw::shlInto(f->words, f->modulus, fpw::topShift(f->bits), m);
}

}  // namespace

void fp_CarryRedGen(const fp_FieldCtx* f, uint32_t* a) {
    uint32_t m[FP_MAX_WORDS];
    shiftedModulus(f, m);
    // The lost carry is 2^(32 n): subtract until a borrow consumes it.
    while (!fpw::sub(f->words, a, m, a))
        ;
}

void fp_BorrowRedGen(const fp_FieldCtx* f, uint32_t* a) {
    uint32_t m[FP_MAX_WORDS];
    shiftedModulus(f, m);
    while (!fpw::add(f->words, a, m, a))
        ;
}

void fp_WordRedGen(const fp_FieldCtx* f, uint32_t* a) {
    const int n = f->words;
    uint32_t m[FP_MAX_WORDS + 1];
    m[0] = 0;
    shiftedModulus(f, m + 1);
    while (a[n] != 0) {
        if (fpw::cmp(n + 1, m, a) > 0)
            fpw::shr1(n + 1, m);
        else
            fpw::sub(n + 1, a, m, a);
    }
}

void fp_SizeRedGen(const fp_FieldCtx* f, uint32_t* a, uint32_t* r) {
    const int n = f->words;
    int top = 2 * n - 1;
    while (top >= n && a[top] == 0) --top;
    if (top >= n) {
        // Window of n + 1 words over a[top - n .. top]; the shifted modulus starts in its upper n words,
        // so 32 right shifts fit before it must move down one word.
        uint32_t w[FP_MAX_WORDS + 1];
        w[0] = 0;
        shiftedModulus(f, w + 1);
        while (true) {
            uint32_t* v = a + top - n;
            if (v[n] == 0 && w[n] == 0) {
                if (--top < n) break;
                for (int i = n; i > 0; --i) w[i] = w[i - 1];
                w[0] = 0;
                continue;
            }
            if (fpw::cmp(n + 1, w, v) > 0)
                fpw::shr1(n + 1, w);
            else
                fpw::sub(n + 1, v, w, v);
        }
    }
    for (int i = 0; i < n; ++i) r[i] = a[i];
}

void fp_FinalRedGen(const fp_FieldCtx* f, uint32_t* a) {
    const int n = f->words;
    if (fpw::cmp(n, f->modulus, a) > 0) return;
    uint32_t m[FP_MAX_WORDS];
    shiftedModulus(f, m);
    while (fpw::cmp(n, m, f->modulus) >= 0) {
        if (fpw::cmp(n, m, a) > 0)
            fpw::shr1(n, m);
        else
            fpw::sub(n, a, m, a);
    }
}
