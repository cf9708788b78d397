// Inversion through Kaliski's almost inverse: only shifts, additions and word products.
#include "crypto/provider/PrimeField.h"

#include "crypto/provider/PrimeFieldWords.h"
#include "platform/sectk/resultCodes.h"

namespace {

void shl1(int n, uint32_t* a) {
    for (int i = n - 1; i > 0; --i) a[i] = (a[i] << 1) | (a[i - 1] >> 31);
    a[0] <<= 1;
}

// Word length of a value (index of the highest non-zero word plus one).
int used(int n, const uint32_t* a) {
    while (n > 0 && a[n - 1] == 0) --n;
    return n;
}

}  // namespace

int fp_almostInverse(const fp_FieldCtx* f, const uint32_t* a, uint32_t* x) {
    // u, v below the modulus; r, s below twice the modulus (one word more).
    const int n = f->words;
    const int nr = n + 1;
    uint32_t u[FP_MAX_WORDS + 1] = {}, v[FP_MAX_WORDS + 1] = {}, r[FP_MAX_WORDS + 1] = {}, s[FP_MAX_WORDS + 1] = {};
    for (int i = 0; i < n; ++i) {
        u[i] = f->modulus[i];
        v[i] = a[i];
    }
    s[0] = 1;
    int k = 0;
    int len = n;  // common word length of u and v; every step works only on the words in use
    while (!fpw::isZero(len, v)) {
        if ((u[0] & 1) == 0) {
            fpw::shr1(len, u);
            shl1(nr, s);
        } else if ((v[0] & 1) == 0) {
            fpw::shr1(len, v);
            shl1(nr, r);
        } else if (fpw::cmp(len, u, v) > 0) {
            fpw::sub(len, u, v, u);
            fpw::shr1(len, u);
            fpw::add(nr, r, s, r);
            shl1(nr, s);
        } else {
            fpw::sub(len, v, u, v);
            fpw::shr1(len, v);
            fpw::add(nr, s, r, s);
            shl1(nr, r);
        }
        ++k;
        int lu = used(len, u), lv = used(len, v);
        len = lu > lv ? lu : lv;
    }
    // gcd(a, m) ends in u; it must be 1.
    if (used(n, u) != 1 || u[0] != 1) return -1;
    uint32_t m[FP_MAX_WORDS + 1] = {};
    for (int i = 0; i < n; ++i) m[i] = f->modulus[i];
    if (fpw::cmp(nr, r, m) >= 0) fpw::sub(nr, r, m, r);
    fpw::sub(nr, m, r, r);
    for (int i = 0; i < n; ++i) x[i] = r[i];
    return k;
}

uint32_t fp_InvGen(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r) {
    const int n = f->words;
    uint32_t x[FP_MAX_WORDS + 2] = {};
    f->Copy(f, a, x);
    if (f->IsZero(f, x)) return RC_NOT_INVERTIBLE;
    int k = fp_almostInverse(f, x, x);
    if (k < 0) return RC_NOT_INVERTIBLE;
    // minv = -(m^-1) mod 2^32, bit by bit.
    const uint32_t m0 = f->modulus[0];
    uint32_t inv = 0, acc = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (((acc >> bit) & 1) == 0) {
            inv |= 1u << bit;
            acc += m0 << bit;
        }
    }
    // inv * m0 now has all 32 bits set: inv = -(m^-1) mod 2^32.
    const uint32_t minv = inv;
    const int nx = n + 2;
    auto addMultiple = [&](uint32_t q) {
        uint64_t c = 0;
        for (int i = 0; i < n; ++i) {
            c += uint64_t(q) * f->modulus[i] + x[i];
            x[i] = uint32_t(c);
            c >>= 32;
        }
        fpw::addWordAt(nx, x, n, c);
    };
    while (k > 31) {
        addMultiple(x[0] * minv);
        for (int i = 0; i < nx - 1; ++i) x[i] = x[i + 1];
        x[nx - 1] = 0;
        k -= 32;
    }
    if (k > 0) {
        const uint32_t mask = (1u << k) - 1;
        addMultiple((x[0] * minv) & mask);
        for (int i = 0; i < nx - 1; ++i) x[i] = (x[i] >> k) | (x[i + 1] << (32 - k));
        x[nx - 1] >>= k;
    }
    uint32_t m[FP_MAX_WORDS + 2] = {};
    for (int i = 0; i < n; ++i) m[i] = f->modulus[i];
    while (fpw::cmp(nx, x, m) >= 0) fpw::sub(nx, x, m, x);
    for (int i = 0; i < n; ++i) r[i] = x[i];
    return 0;
}
