#include "crypto/provider/Bignum.h"

#include "crypto/provider/Memory.h"
#include "platform/sectk/resultCodes.h"

#include <vector>

namespace {

uint32_t bitLength(uint32_t n, const uint32_t* a) {
    uint32_t top;
    return z_bitLength(n, a, &top);
}

int bitAt(const uint32_t* a, uint32_t i) { return (a[i / 32] >> (i % 32)) & 1; }

// a (n words) = a shifted left by any number of bits, bits leaving the top lost.
void shiftLeftBits(uint32_t n, uint32_t* a, uint32_t bits) {
    uint32_t words = bits / 32;
    if (words) {
        for (uint32_t i = n; i-- > 0;) a[i] = i >= words ? a[i - words] : 0;
    }
    z_shiftLeft(n, bits % 32, a);
}

// Inverse of an odd word modulo 2^32: Newton steps x = x (2 - a x) double the correct bits.
uint32_t inverseWord(uint32_t a) {
    uint32_t x = (a * 3) ^ 2;  // correct to 5 bits
    for (int i = 0; i < 3; ++i) x *= 2 - a * x;
    return x;
}

// r (n + 1 words) = a mod m by shifts and subtractions.
void reduceBits(uint32_t na, const uint32_t* a, uint32_t n, const uint32_t* m, uint32_t* r) {
    z_setToZero(n + 1, r);
    for (uint32_t i = bitLength(na, a); i-- > 0;) {
        z_shiftLeft(n + 1, 1, r);
        r[0] |= uint32_t(bitAt(a, i));
        if (z_compareDiffSize(n + 1, r, n, m) >= 0) z_subDiffSize(n + 1, r, n, m, r);
    }
}

}  // namespace

uint32_t z_divideExact(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t nq, uint32_t* q,
                       _kc_YieldCtx yield, _kc_GlobalCtx globalCtx) {
    uint32_t la = bitLength(na, a), lb = bitLength(nb, b);
    if (la < lb) {
        z_setToZero(nq, q);
        return RC_INPUT_INVALID;
    }
    if (lb == 0) {
        z_setToZero(nq, q);
        return RC_NOT_INVERTIBLE;
    }
    if (nq < (la - lb + 1 + 31) / 32) return RC_OUTPUT_TOO_SMALL;
    uint32_t w = (la + 31) / 32;
    auto* work = static_cast<uint32_t*>(husw_MemAllocZero(2 * w * sizeof(uint32_t), globalCtx));
    if (!work) return RC_NO_MEMORY;
    uint32_t* r = work;
    uint32_t* d = work + w;
    z_copy(w, a, r);
    z_copy(w < nb ? w : nb, b, d);
    shiftLeftBits(w, d, la - lb);
    z_setToZero(nq, q);
    for (uint32_t t = la - lb + 1; t-- > 0;) {
        if (z_compare(w, r, d) >= 0) {
            z_subDiffSize(w, r, w, d, r);
            q[t / 32] |= uint32_t(1) << (t % 32);
        }
        z_shiftRight(w, 1, d);
        if (t % 32 == 0) z_yield(yield);
    }
    uint32_t rc = z_isZero(w, r) ? RC_SUCCESS : RC_INPUT_INVALID;
    husw_MemWipeFree(work, 2 * w * sizeof(uint32_t), globalCtx);
    return rc;
}

uint32_t z_inverseMod2k(const uint32_t* a, uint32_t bits, uint32_t*, uint32_t* out, _kc_GlobalCtx) {
    uint32_t n = (bits + 31) / 32;
    if (n == 0) return RC_SUCCESS;
    if ((a[0] & 1) == 0) {
        z_setToZero(n, out);
        return RC_MODULUS_EVEN;
    }
    // Word by word: r = 1 - a x, and each step picks the next word of x that clears the next word of
    // r (n^2 / 2 word products, where lifting with whole-width products costs several n^2).
    const uint32_t x0 = inverseWord(a[0]);
    std::vector<uint32_t> r(n, 0), x(n);
    r[0] = 1;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t q = r[i] * x0;
        x[i] = q;
        uint64_t borrow = 0;
        for (uint32_t j = 0; i + j < n; ++j) {
            const uint64_t p = uint64_t(q) * a[j] + borrow;
            const uint32_t low = uint32_t(p);
            borrow = (p >> 32) + (r[i + j] < low);
            r[i + j] -= low;
        }
    }
    z_copy(n, x.data(), out);
    if (bits % 32) out[n - 1] &= (uint32_t(1) << (bits % 32)) - 1;
    return RC_SUCCESS;
}

int z_almostInverse(uint32_t n, uint32_t* a, const uint32_t* m, uint32_t*, _kc_YieldCtx yield) {
    // Kaliski: u = m, v = a, r = 0, s = 1; invariants keep r, s below 2m (n + 1 words)
    const uint32_t w = n + 1;
    std::vector<uint32_t> u(w, 0), v(w, 0), r(w, 0), s(w, 0);
    z_copy(n, m, u.data());
    z_copy(n, a, v.data());
    s[0] = 1;
    if (z_isZero(w, v.data())) return -1;
    const int limit = int(64 * n + 64);
    int k = 0;
    while (!z_isZero(w, v.data())) {
        if ((u[0] & 1) == 0) {
            z_shiftRight(w, 1, u.data());
            z_shiftLeft(w, 1, s.data());
        } else if ((v[0] & 1) == 0) {
            z_shiftRight(w, 1, v.data());
            z_shiftLeft(w, 1, r.data());
        } else if (z_compare(w, u.data(), v.data()) > 0) {
            z_subDiffSize(w, u.data(), w, v.data(), u.data());
            z_shiftRight(w, 1, u.data());
            z_addDiffSize(w, r.data(), w, s.data(), r.data());
            z_shiftLeft(w, 1, s.data());
        } else {
            z_subDiffSize(w, v.data(), w, u.data(), v.data());
            z_shiftRight(w, 1, v.data());
            z_addDiffSize(w, s.data(), w, r.data(), s.data());
            z_shiftLeft(w, 1, r.data());
        }
        if (++k > limit) return -1;
        if (k % 32 == 0) z_yield(yield);
    }
    if (!z_isOne(w, u.data())) return -1;  // gcd(a, m) > 1
    if (z_compareDiffSize(w, r.data(), n, m) >= 0) z_subDiffSize(w, r.data(), n, m, r.data());
    // result = m - r
    std::vector<uint32_t> mm(w, 0);
    z_copy(n, m, mm.data());
    z_subDiffSize(w, mm.data(), w, r.data(), r.data());
    z_copy(n, r.data(), a);
    return k;
}

uint32_t z_modInverse(uint32_t na, const uint32_t* a, uint32_t n, const uint32_t* m, uint32_t* out, uint32_t* work,
                      _kc_YieldCtx yield, _kc_GlobalCtx globalCtx) {
    if (n == 0 || (m[0] & 1) == 0) {
        z_setToZero(n, out);
        return RC_MODULUS_EVEN;
    }
    // x = a mod m, then x = a^-1 2^k mod m
    std::vector<uint32_t> x(n + 2, 0);
    reduceBits(na, a, n, m, x.data());
    int k = z_almostInverse(n, x.data(), m, work, yield);
    if (k < 0) {
        z_setToZero(n, out);
        return RC_MODULUS_EVEN;
    }
    // divide by 2^k Montgomery-style: add a multiple of m that clears the low bits, then shift
    const uint32_t minusInv = 0u - inverseWord(m[0]);
    x[n] = x[n + 1] = 0;
    for (; k >= 32; k -= 32) {
        uint32_t q = x[0] * minusInv;
        x[n + 1] += z_multAddWord(n, m, q, x.data());
        for (uint32_t i = 0; i + 1 < n + 2; ++i) x[i] = x[i + 1];
        x[n + 1] = 0;
    }
    if (k > 0) {
        uint32_t mask = (uint32_t(1) << k) - 1;
        uint32_t q = (x[0] * minusInv) & mask;
        x[n + 1] += z_multAddWord(n, m, q, x.data());
        z_shiftRight(n + 2, uint32_t(k), x.data());
    }
    z_copy(n, x.data(), out);
    return RC_SUCCESS;
}
