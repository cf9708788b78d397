// Only the functions marked AESNI use the instructions; the file needs no compiler flags, and
// nothing here runs unless cpuid reported them. No table lookups: nothing depends on secret indexes.
#include "crypto/provider/AesNi.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define AESNI __attribute__((target("aes,sse4.1,pclmul")))

namespace {

constexpr size_t kWide = 8;

AESNI inline void loadKeys(const uint32_t* schedule, uint32_t rounds, __m128i* k) {
    // the schedule holds each word big-endian; the instructions want the key bytes in order
    const __m128i swap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    for (uint32_t i = 0; i <= rounds; ++i)
        k[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(schedule + 4 * i)), swap);
}

template <bool Decrypt>
AESNI inline __m128i one(const __m128i* k, uint32_t rounds, __m128i b) {
    b = _mm_xor_si128(b, k[0]);
    for (uint32_t r = 1; r < rounds; ++r) b = Decrypt ? _mm_aesdec_si128(b, k[r]) : _mm_aesenc_si128(b, k[r]);
    return Decrypt ? _mm_aesdeclast_si128(b, k[rounds]) : _mm_aesenclast_si128(b, k[rounds]);
}

// n (at most kWide) blocks through the rounds side by side, so the instructions' latency overlaps.
template <bool Decrypt, size_t N>
AESNI inline void many(const __m128i* k, uint32_t rounds, __m128i* b) {
    for (size_t i = 0; i < N; ++i) b[i] = _mm_xor_si128(b[i], k[0]);
    for (uint32_t r = 1; r < rounds; ++r) {
        const __m128i rk = k[r];
        for (size_t i = 0; i < N; ++i) b[i] = Decrypt ? _mm_aesdec_si128(b[i], rk) : _mm_aesenc_si128(b[i], rk);
    }
    for (size_t i = 0; i < N; ++i)
        b[i] = Decrypt ? _mm_aesdeclast_si128(b[i], k[rounds]) : _mm_aesenclast_si128(b[i], k[rounds]);
}

template <bool Decrypt>
AESNI inline void upTo8(const __m128i* k, uint32_t rounds, __m128i* b, size_t n) {
    if (n == kWide) {
        many<Decrypt, kWide>(k, rounds, b);
        return;
    }
    for (size_t i = 0; i < n; ++i) b[i] = one<Decrypt>(k, rounds, b[i]);
}

AESNI inline __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

AESNI inline void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

template <bool Decrypt>
AESNI void ecb(const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    while (blocks) {
        size_t n = blocks < kWide ? blocks : kWide;
        __m128i b[kWide];
        for (size_t i = 0; i < n; ++i) b[i] = load(in + 16 * i);
        upTo8<Decrypt>(k, rounds, b, n);
        for (size_t i = 0; i < n; ++i) store(out + 16 * i, b[i]);
        in += 16 * n;
        out += 16 * n;
        blocks -= n;
    }
}

// Adds one to the low `bits` bits of a big-endian counter block; the bits above stay.
void incrementCounter(uint8_t* block, uint32_t bits) {
    if (bits == 0 || bits > 128) bits = 128;
    int i = 15;
    for (; bits >= 8; bits -= 8, --i) {
        if (++block[i] != 0) return;
    }
    if (bits > 0) {
        uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
        uint8_t low = static_cast<uint8_t>((block[i] + 1) & mask);
        block[i] = static_cast<uint8_t>((block[i] & ~mask) | low);
    }
}

// Multiplication by x in GF(2^128), little-endian as XTS has it.
AESNI inline __m128i xtsDouble(__m128i t) {
    const __m128i poly = _mm_set_epi32(0, 1, 0, 0x87);
    __m128i carries = _mm_shuffle_epi32(_mm_srai_epi32(t, 31), 0x93);
    return _mm_xor_si128(_mm_add_epi64(t, t), _mm_and_si128(carries, poly));
}

}  // namespace

AESNI void aesni_EncryptBlock(const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    store(out, one<false>(k, rounds, load(in)));
}

AESNI void aesni_DecryptBlock(const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    store(out, one<true>(k, rounds, load(in)));
}

void aesni_Ecb(bool decrypt, const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out,
               size_t blocks) {
    if (decrypt)
        ecb<true>(schedule, rounds, in, out, blocks);
    else
        ecb<false>(schedule, rounds, in, out, blocks);
}

AESNI void aesni_CbcEncrypt(const uint32_t* schedule, uint32_t rounds, uint8_t* iv, const uint8_t* in, uint8_t* out,
                            size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    __m128i c = load(iv);
    for (size_t j = 0; j < blocks; ++j) {
        c = one<false>(k, rounds, _mm_xor_si128(c, load(in + 16 * j)));
        store(out + 16 * j, c);
    }
    store(iv, c);
}

AESNI void aesni_CbcDecrypt(const uint32_t* schedule, uint32_t rounds, uint8_t* iv, const uint8_t* in, uint8_t* out,
                            size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    __m128i prev = load(iv);
    while (blocks) {
        size_t n = blocks < kWide ? blocks : kWide;
        __m128i c[kWide], b[kWide];
        for (size_t i = 0; i < n; ++i) b[i] = c[i] = load(in + 16 * i);  // kept: the output may overwrite the input
        upTo8<true>(k, rounds, b, n);
        for (size_t i = 0; i < n; ++i) {
            store(out + 16 * i, _mm_xor_si128(b[i], prev));
            prev = c[i];
        }
        in += 16 * n;
        out += 16 * n;
        blocks -= n;
    }
    store(iv, prev);
}

AESNI void aesni_Ctr(const uint32_t* schedule, uint32_t rounds, uint8_t* counter, uint32_t bits, const uint8_t* in,
                     uint8_t* out, size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    // the counter with its bytes reversed, so the low word adds as a number
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    while (blocks) {
        size_t n = blocks < kWide ? blocks : kWide;
        __m128i b[kWide];
        uint32_t low =
            uint32_t(counter[12]) << 24 | uint32_t(counter[13]) << 16 | uint32_t(counter[14]) << 8 | counter[15];
        if ((bits == 0 || bits >= 32) && low <= 0xFFFFFFFFu - n) {
            // no carry out of the low word: the counters differ in it alone
            __m128i c = _mm_shuffle_epi8(load(counter), reverse);
            for (size_t i = 0; i < n; ++i)
                b[i] = _mm_shuffle_epi8(_mm_add_epi32(c, _mm_set_epi32(0, 0, 0, int(i))), reverse);
            store(counter, _mm_shuffle_epi8(_mm_add_epi32(c, _mm_set_epi32(0, 0, 0, int(n))), reverse));
        } else {
            for (size_t i = 0; i < n; ++i) {
                b[i] = load(counter);
                incrementCounter(counter, bits);
            }
        }
        upTo8<false>(k, rounds, b, n);
        for (size_t i = 0; i < n; ++i) store(out + 16 * i, _mm_xor_si128(b[i], load(in + 16 * i)));
        in += 16 * n;
        out += 16 * n;
        blocks -= n;
    }
}

namespace {

template <bool Decrypt>
AESNI void xts(const uint32_t* schedule, uint32_t rounds, uint8_t* tweak, const uint8_t* in, uint8_t* out,
               size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    __m128i t = load(tweak);
    while (blocks) {
        size_t n = blocks < kWide ? blocks : kWide;
        __m128i b[kWide], ts[kWide];
        for (size_t i = 0; i < n; ++i) {
            ts[i] = t;
            b[i] = _mm_xor_si128(load(in + 16 * i), t);
            t = xtsDouble(t);
        }
        upTo8<Decrypt>(k, rounds, b, n);
        for (size_t i = 0; i < n; ++i) store(out + 16 * i, _mm_xor_si128(b[i], ts[i]));
        in += 16 * n;
        out += 16 * n;
        blocks -= n;
    }
    store(tweak, t);
}

}  // namespace

void aesni_Xts(bool decrypt, const uint32_t* schedule, uint32_t rounds, uint8_t* tweak, const uint8_t* in, uint8_t* out,
               size_t blocks) {
    if (decrypt)
        xts<true>(schedule, rounds, tweak, in, out, blocks);
    else
        xts<false>(schedule, rounds, tweak, in, out, blocks);
}

#else

// Other processors never reach these (cpu_UseAesNi() is false there).
void aesni_EncryptBlock(const uint32_t*, uint32_t, const uint8_t*, uint8_t*) {}
void aesni_DecryptBlock(const uint32_t*, uint32_t, const uint8_t*, uint8_t*) {}
void aesni_Ecb(bool, const uint32_t*, uint32_t, const uint8_t*, uint8_t*, size_t) {}
void aesni_CbcEncrypt(const uint32_t*, uint32_t, uint8_t*, const uint8_t*, uint8_t*, size_t) {}
void aesni_CbcDecrypt(const uint32_t*, uint32_t, uint8_t*, const uint8_t*, uint8_t*, size_t) {}
void aesni_Ctr(const uint32_t*, uint32_t, uint8_t*, uint32_t, const uint8_t*, uint8_t*, size_t) {}
void aesni_Xts(bool, const uint32_t*, uint32_t, uint8_t*, const uint8_t*, uint8_t*, size_t) {}

#endif
