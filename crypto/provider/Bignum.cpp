#include "crypto/provider/Bignum.h"

#include "platform/sectk/resultCodes.h"

void z_copy(uint32_t n, const uint32_t* src, uint32_t* dst) {
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
}

void z_setToZero(uint32_t n, uint32_t* a) {
    for (uint32_t i = 0; i < n; ++i) a[i] = 0;
}

void z_setToOne(uint32_t n, uint32_t* a) {
    if (n == 0) return;
    z_setToZero(n, a);
    a[0] = 1;
}

int z_isZero(uint32_t n, const uint32_t* a) {
    for (uint32_t i = 0; i < n; ++i)
        if (a[i]) return 0;
    return 1;
}

int z_isOne(uint32_t n, const uint32_t* a) { return n > 0 && a[0] == 1 && z_isZero(n - 1, a + 1); }

int z_compare(uint32_t n, const uint32_t* a, const uint32_t* b) {
    for (uint32_t i = n; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

int z_compareDiffSize(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b) {
    if (!z_isZero(na - nb, a + nb)) return 1;
    return z_compare(nb, a, b);
}

uint32_t z_incrementFrom(uint32_t i, uint32_t n, uint32_t* a) {
    for (; i < n; ++i)
        if (++a[i] != 0) return 0;
    return 1;
}

uint32_t z_decrementFrom(uint32_t i, uint32_t n, uint32_t* a) {
    for (; i < n; ++i)
        if (a[i]-- != 0) return 0;
    return 1;
}

uint32_t z_increment(uint32_t n, uint32_t* a) { return z_incrementFrom(0, n, a); }

uint32_t z_decrement(uint32_t n, uint32_t* a) { return z_decrementFrom(0, n, a); }

void z_negate(uint32_t n, uint32_t* a) {
    for (uint32_t i = 0; i < n; ++i) a[i] = ~a[i];
    z_increment(n, a);
}

void z_mult32(uint32_t x, uint32_t y, uint32_t* high, uint32_t* low) {
    uint64_t p = uint64_t(x) * y;
    *high = uint32_t(p >> 32);
    *low = uint32_t(p);
}

namespace {

uint32_t leadingZeros(uint32_t w) { return w ? uint32_t(__builtin_clz(w)) : 32; }

}  // namespace

uint32_t z_bitLength(uint32_t n, const uint32_t* a, uint32_t* top) {
    uint32_t i = n;
    while (i > 0 && a[i - 1] == 0) --i;
    if (i == 0) {
        *top = 0;
        return 0;
    }
    uint32_t hi = a[i - 1];
    uint32_t lz = leadingZeros(hi);
    if (i == 1 || lz == 0)
        *top = hi;
    else
        *top = (hi << lz) | (a[i - 2] >> (32 - lz));
    return 32 * (i - 1) + (32 - lz);
}

void z_setBitLength(uint32_t n, uint32_t k, uint32_t* a) {
    uint32_t bit = (k - 1) % 32;
    uint32_t& w = a[n - 1];
    w |= uint32_t(1) << bit;
    if (bit < 31) w &= (uint32_t(2) << bit) - 1;
}

void z_shiftLeft(uint32_t n, uint32_t s, uint32_t* a) {
    if (s == 0 || s >= 32 || n == 0) return;
    for (uint32_t i = n - 1; i > 0; --i) a[i] = (a[i] << s) | (a[i - 1] >> (32 - s));
    a[0] <<= s;
}

uint32_t z_shiftRight(uint32_t n, uint32_t s, uint32_t* a) {
    if (s == 0) return RC_SHIFT_ZERO;
    if (s >= 32 || n == 0) return RC_SUCCESS;
    for (uint32_t i = 0; i + 1 < n; ++i) a[i] = (a[i] >> s) | (a[i + 1] << (32 - s));
    a[n - 1] >>= s;
    return RC_SUCCESS;
}

uint32_t z_addDiffSize(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t* result) {
    uint64_t carry = 0;
    uint32_t i = 0;
    for (; i < nb; ++i) {
        carry += uint64_t(a[i]) + b[i];
        result[i] = uint32_t(carry);
        carry >>= 32;
    }
    for (; i < na; ++i) {
        carry += a[i];
        result[i] = uint32_t(carry);
        carry >>= 32;
    }
    return uint32_t(carry);
}

uint32_t z_subDiffSize(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t* result) {
    uint32_t borrow = 0;
    uint32_t i = 0;
    for (; i < nb; ++i) {
        uint64_t d = uint64_t(a[i]) - b[i] - borrow;
        result[i] = uint32_t(d);
        borrow = uint32_t(d >> 63);
    }
    for (; i < na; ++i) {
        uint64_t d = uint64_t(a[i]) - borrow;
        result[i] = uint32_t(d);
        borrow = uint32_t(d >> 63);
    }
    return borrow;
}

uint32_t z_addBytesBigEndian(uint32_t na, const uint8_t* a, uint32_t nb, const uint8_t* b, uint8_t* result) {
    uint32_t n = na > nb ? na : nb;
    unsigned carry = 0;
    // from the last byte up; a and b are aligned at their last byte
    for (uint32_t i = 0; i < n; ++i) {
        unsigned sum = carry;
        if (i < na) sum += a[na - 1 - i];
        if (i < nb) sum += b[nb - 1 - i];
        result[n - 1 - i] = uint8_t(sum);
        carry = sum >> 8;
    }
    return RC_SUCCESS;
}

void z_yield(_kc_YieldCtx yield) {
    if (yield && yield->tag == KC_YIELD_TAG && yield->callback) yield->callback(yield->arg);
}
