#include "crypto/provider/ModArith.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <vector>

namespace {

using Words = std::vector<uint32_t>;

uint32_t significantWords(uint32_t n, const uint32_t* a) {
    while (n > 0 && a[n - 1] == 0) --n;
    return n;
}

uint32_t trailingZeros(uint32_t n, const uint32_t* a) {
    for (uint32_t i = 0; i < n; ++i)
        if (a[i]) return 32 * i + uint32_t(__builtin_ctz(a[i]));
    return 32 * n;
}

// a (n words) shifted right by any number of bits, in place.
void shiftRightBits(uint32_t n, uint32_t* a, uint32_t bits) {
    uint32_t words = bits / 32;
    if (words) {
        for (uint32_t i = 0; i < n; ++i) a[i] = i + words < n ? a[i + words] : 0;
    }
    if (bits % 32) z_shiftRight(n, bits % 32, a);
}

void shiftLeftBits(uint32_t n, uint32_t* a, uint32_t bits) {
    uint32_t words = bits / 32;
    if (words) {
        for (uint32_t i = n; i-- > 0;) a[i] = i >= words ? a[i - words] : 0;
    }
    if (bits % 32) z_shiftLeft(n, bits % 32, a);
}

// Inverse of r modulo the prime 65537 by the extended Euclidean algorithm on single words.
uint32_t inverseMod65537(uint32_t r) {
    int64_t oldR = 65537, cur = r, oldS = 0, s = 1;
    while (cur != 0) {
        int64_t q = oldR / cur;
        int64_t t = oldR - q * cur;
        oldR = cur;
        cur = t;
        t = oldS - q * s;
        oldS = s;
        s = t;
    }
    // oldR is 1 here; oldS is the coefficient of r
    int64_t inv = oldS % 65537;
    return uint32_t(inv < 0 ? inv + 65537 : inv);
}

}  // namespace

uint32_t rsa_ModInverse(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t* out, _kc_YieldCtx yield,
                        _kc_GlobalCtx g) {
    const uint32_t k = c->k, ke = c->ke;
    z_setToZero(ke, out);
    if (z_isZero(n, a)) return RC_MODULUS_EVEN;
    Words work(3 * (k + 2));
    if (c->m[0] & 1) return z_modInverse(n, a, k, c->m, out, work.data(), yield, g);
    if ((a[0] & 1) == 0) return RC_MODULUS_EVEN;

    // m = 2^t m' with m' odd: x1 = a^-1 mod m', x2 = a^-1 mod 2^t, joined by the Chinese remainder theorem
    const uint32_t t = trailingZeros(k, c->m);
    const uint32_t tw = (t + 31) / 32;
    Words mOdd(c->m, c->m + k);
    shiftRightBits(k, mOdd.data(), t);
    Words x1(k + tw + 1, 0);
    if (!z_isOne(k, mOdd.data())) {
        uint32_t rc = z_modInverse(n, a, k, mOdd.data(), x1.data(), work.data(), yield, g);
        if (rc != RC_SUCCESS) return rc;
    }
    Words aLow(tw, 0), scratch(2 * tw + 1), x2(tw), mOddInv(tw), diff(tw), y(tw);
    z_copy(n < tw ? n : tw, a, aLow.data());
    uint32_t rc = z_inverseMod2k(aLow.data(), t, scratch.data(), x2.data(), g);
    if (rc == RC_SUCCESS) rc = z_inverseMod2k(mOdd.data(), t, scratch.data(), mOddInv.data(), g);
    if (rc != RC_SUCCESS) return rc;
    // y = (x2 - x1) m'^-1 mod 2^t; x = x1 + m' y < m
    z_subDiffSize(tw, x2.data(), tw, x1.data(), diff.data());
    z_multPartial(tw, diff.data(), tw, mOddInv.data(), tw, y.data());
    if (t % 32) y[tw - 1] &= (uint32_t(1) << (t % 32)) - 1;
    Words x(k + tw + 1, 0);
    z_copy(k, x1.data(), x.data());
    for (uint32_t i = 0; i < tw; ++i) {
        if (z_multAddWord(k, mOdd.data(), y[i], x.data() + i)) z_incrementFrom(i + k + 1, k + tw + 1, x.data());
    }
    z_copy(k, x.data(), out);
    return RC_SUCCESS;
}

uint32_t rsa_ModInverseDispatch(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t* out, _kc_YieldCtx yield,
                                _kc_GlobalCtx g) {
    if (g && g->modArith.modInverse) return g->modArith.modInverse(c, n, a, out, yield, g);
    return rsa_ModInverse(c, n, a, out, yield, g);
}

uint32_t rsa_InverseOf65537(const rsa_ModCtx* c, uint32_t* out, _kc_GlobalCtx) {
    // x = (1 + j m) / 65537 with j = -m^-1 mod 65537, so that 65537 x = 1 + j m
    const uint32_t k = c->k;
    z_setToZero(c->ke, out);
    uint32_t r;
    rsa_ResidueByWord(k, c->m, 65537, &r, nullptr);
    if (r == 0) return RC_MODULUS_EVEN;
    uint32_t j = 65537 - inverseMod65537(r);
    Words p(k + 1);
    z_multByWord(c->m, j, p.data(), k);
    z_increment(k + 1, p.data());
    uint64_t rem = 0;
    for (uint32_t i = k + 1; i-- > 0;) {
        uint64_t cur = (rem << 32) | p[i];
        p[i] = uint32_t(cur / 65537);
        rem = cur % 65537;
    }
    z_copy(k, p.data(), out);
    return RC_SUCCESS;
}

uint32_t rsa_Gcd(uint32_t aWords, const uint32_t* a, uint32_t bWords, const uint32_t* b, uint32_t outWords,
                 uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx) {
    const uint32_t w = aWords > bWords ? aWords : bWords;
    Words u(w, 0), v(w, 0);
    z_copy(aWords, a, u.data());
    z_copy(bWords, b, v.data());
    Words* result = &u;
    if (z_isZero(w, u.data())) {
        result = &v;
    } else if (!z_isZero(w, v.data())) {
        uint32_t tu = trailingZeros(w, u.data()), tv = trailingZeros(w, v.data());
        uint32_t common = tu < tv ? tu : tv;
        shiftRightBits(w, u.data(), tu);
        shiftRightBits(w, v.data(), tv);
        // both odd from here on
        for (;;) {
            int cmp = z_compare(w, u.data(), v.data());
            z_yield(yield);
            if (cmp == 0) break;
            Words& big = cmp > 0 ? u : v;
            Words& small = cmp > 0 ? v : u;
            z_subDiffSize(w, big.data(), w, small.data(), big.data());
            shiftRightBits(w, big.data(), trailingZeros(w, big.data()));
        }
        shiftLeftBits(w, u.data(), common);
    }
    uint32_t used = significantWords(w, result->data());
    if (out && outWords >= used) {
        z_setToZero(outWords, out);
        z_copy(used, result->data(), out);
        return RC_SUCCESS;
    }
    if (used == 0 || z_isOne(w, result->data())) return RC_SUCCESS;
    return RC_OUTPUT_TOO_SMALL;
}

int rsa_IsMinusOne(uint32_t n, uint32_t* y, const uint32_t* m) {
    z_increment(n, y);
    int equal = z_compare(n, y, m) == 0;
    z_decrement(n, y);
    return equal;
}

void rsa_ResidueByWord(uint32_t n, const uint32_t* x, uint32_t d, uint32_t* out, uint32_t*) {
    uint64_t rem = 0;
    for (uint32_t i = n; i-- > 0;) rem = ((rem << 32) | x[i]) % d;
    out[0] = uint32_t(rem);
}
