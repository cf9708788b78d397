// Word-loop helpers shared by the prime-field routines (internal to the provider).
#ifndef PAV_CRYPTO_PROVIDER_PRIMEFIELDWORDS_H
#define PAV_CRYPTO_PROVIDER_PRIMEFIELDWORDS_H

#include <cstdint>

namespace fpw {

// r = a + b over n words; returns the carry out.
inline uint32_t add(int n, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    uint64_t c = 0;
    for (int i = 0; i < n; ++i) {
        c += uint64_t(a[i]) + b[i];
        r[i] = uint32_t(c);
        c >>= 32;
    }
    return uint32_t(c);
}

// r = a - b over n words; returns the borrow out.
inline uint32_t sub(int n, const uint32_t* a, const uint32_t* b, uint32_t* r) {
    uint64_t br = 0;
    for (int i = 0; i < n; ++i) {
        uint64_t d = uint64_t(a[i]) - b[i] - br;
        r[i] = uint32_t(d);
        br = (d >> 63) & 1;
    }
    return uint32_t(br);
}

// a += w at word i, carried up to word n - 1; returns the carry out.
inline uint32_t addWordAt(int n, uint32_t* a, int i, uint64_t w) {
    for (; i < n && w; ++i) {
        w += a[i];
        a[i] = uint32_t(w);
        w >>= 32;
    }
    return uint32_t(w);
}

// 1, 0 or -1 comparing n words from the top.
inline int cmp(int n, const uint32_t* a, const uint32_t* b) {
    for (int i = n - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    return 0;
}

inline bool isZero(int n, const uint32_t* a) {
    uint32_t acc = 0;
    for (int i = 0; i < n; ++i) acc |= a[i];
    return acc == 0;
}

// Shifts n words right by one bit.
inline void shr1(int n, uint32_t* a) {
    for (int i = 0; i < n - 1; ++i) a[i] = (a[i] >> 1) | (a[i + 1] << 31);
    a[n - 1] >>= 1;
}

// dst (n words) = src (n words) shifted left by s bits (0..31), bits leaving the top dropped.
inline void shlInto(int n, const uint32_t* src, uint32_t s, uint32_t* dst) {
    if (s == 0) {
        for (int i = 0; i < n; ++i) dst[i] = src[i];
        return;
    }
    for (int i = n - 1; i > 0; --i) dst[i] = (src[i] << s) | (src[i - 1] >> (32 - s));
    dst[0] = src[0] << s;
}

// The left shift that brings the top bit of a modulus of the given bit length to the top of its words.
inline uint32_t topShift(uint32_t bits) { return (32 - bits % 32) % 32; }

}  // namespace fpw

#endif
