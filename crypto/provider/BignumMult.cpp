#include "crypto/provider/Bignum.h"

#include "platform/sectk/resultCodes.h"

#include <vector>

namespace {

typedef unsigned __int128 u128;

// Column accumulator of three 64-bit words: enough for the sum of many 128-bit products.
struct Accumulator {
    uint64_t lo = 0, mid = 0, hi = 0;

    void add(u128 p) {
        u128 sum = (u128(mid) << 64 | lo) + p;
        if (sum < p) ++hi;
        lo = uint64_t(sum);
        mid = uint64_t(sum >> 64);
    }
    uint64_t take64() {
        uint64_t out = lo;
        lo = mid;
        mid = hi;
        hi = 0;
        return out;
    }
    uint32_t take32() {
        uint32_t out = uint32_t(lo);
        lo = (lo >> 32) | (mid << 32);
        mid = (mid >> 32) | (hi << 32);
        hi >>= 32;
        return out;
    }
};

uint64_t digit(const uint32_t* a, uint32_t i) { return uint64_t(a[2 * i + 1]) << 32 | a[2 * i]; }

void putDigit(uint32_t* r, uint32_t i, uint64_t d) {
    r[2 * i] = uint32_t(d);
    r[2 * i + 1] = uint32_t(d >> 32);
}

// Product scanning on 64-bit digits (n even, D = n / 2 digits): writes digit columns first..last
// (last = 2D - 1 is the final carry) to result, column `first` at result digit 0.
void scanDigits(uint32_t n, const uint32_t* a, const uint32_t* b, bool square, uint32_t first, uint32_t last,
                uint32_t* result) {
    const uint32_t D = n / 2;
    Accumulator acc;
    for (uint32_t c = first; c <= last; ++c) {
        if (c <= 2 * D - 2) {
            uint32_t iLo = c >= D ? c - (D - 1) : 0;
            uint32_t iHi = c < D ? c : D - 1;
            for (uint32_t i = iLo; i <= iHi; ++i) {
                uint32_t j = c - i;
                if (square && j < i) break;
                u128 p = u128(digit(a, i)) * (square ? digit(a, j) : digit(b, j));
                acc.add(p);
                if (square && i != j) acc.add(p);
            }
        }
        putDigit(result, c - first, acc.take64());
    }
}

// Column products on 32-bit digits, columns 0..nr-1.
void scanWords(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, bool square, uint32_t nr,
               uint32_t* result) {
    Accumulator acc;
    for (uint32_t c = 0; c < nr; ++c) {
        uint32_t iLo = c >= nb ? c - (nb - 1) : 0;
        uint32_t iHi = c < na ? c : na - 1;
        for (uint32_t i = iLo; i <= iHi && nb > 0; ++i) {
            uint32_t j = c - i;
            if (square && j < i) break;
            u128 p = u128(uint64_t(a[i]) * b[j]);
            acc.add(p);
            if (square && i != j) acc.add(p);
        }
        result[c] = acc.take32();
    }
}

}  // namespace

void z_multByWord(const uint32_t* a, uint32_t w, uint32_t* result, uint32_t n) {
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        carry += uint64_t(a[i]) * w;
        result[i] = uint32_t(carry);
        carry >>= 32;
    }
    result[n] = uint32_t(carry);
}

uint32_t z_multAddWord(uint32_t n, const uint32_t* a, uint32_t w, uint32_t* acc) {
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        carry += uint64_t(a[i]) * w + acc[i];
        acc[i] = uint32_t(carry);
        carry >>= 32;
    }
    uint64_t top = uint64_t(acc[n]) + carry;
    acc[n] = uint32_t(top);
    return uint32_t(top >> 32);
}

void z_multSameSize(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t nr, uint32_t* result) {
    z_setToZero(nr, result);
    if (n) scanWords(n, a, n, b, false, nr, result);
}

void z_multUnrolled(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t, uint32_t* result) {
    if (n) scanDigits(n, a, b, false, 0, n - 1, result);
}

void z_multLowUnrolled(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t, uint32_t* result) {
    if (n) scanDigits(n, a, b, false, 0, n / 2 - 1, result);
}

void z_multHighUnrolled(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t, uint32_t* result) {
    // columns from two digits below the middle: n + 4 words
    scanDigits(n, a, b, false, n / 2 - 2, n - 1, result);
}

uint32_t z_multPartial(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t nr, uint32_t* result) {
    // a temporary, so the result may overlap the inputs
    constexpr uint32_t onStack = 160;
    uint32_t stackTemp[onStack + 2];
    std::vector<uint32_t> heapTemp;
    uint32_t* temp = stackTemp;
    if (nr > onStack) {
        heapTemp.resize(nr + 2);
        temp = heapTemp.data();
    }
    z_setToZero(nr + 2, temp);
    if (na && nb) {
        if (na >= nb)
            scanWords(na, a, nb, b, false, nr, temp);
        else
            scanWords(nb, b, na, a, false, nr, temp);
    }
    z_copy(nr, temp, result);
    z_setToZero(nr + 2, temp);
    return RC_SUCCESS;
}

void z_square(uint32_t n, const uint32_t* a, uint32_t nr, uint32_t* result) {
    z_setToZero(nr, result);
    if (n) scanWords(n, a, n, a, true, nr, result);
}

void z_squareUnrolled(uint32_t n, const uint32_t* a, uint32_t, uint32_t* result) {
    if (n) scanDigits(n, a, a, true, 0, n - 1, result);
}

z_MultFn z_multSelect(uint32_t n) { return n % 2 ? &z_multSameSize : &z_multUnrolled; }

z_SquareFn z_squareSelect(uint32_t n) { return n % 2 ? &z_square : &z_squareUnrolled; }
