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

AESNI inline __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

AESNI inline void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// A batch of eight blocks, each a variable of its own: compilers keep named vectors in registers
// through the rounds, where an array walked by loops may stay in memory (gcc -O2 does so).
struct Eight {
    __m128i b0, b1, b2, b3, b4, b5, b6, b7;
};

// X(member, index) for the eight blocks, in order.
#define PAV_AESNI_EACH(X) X(b0, 0) X(b1, 1) X(b2, 2) X(b3, 3) X(b4, 4) X(b5, 5) X(b6, 6) X(b7, 7)

#define PAV_AESNI_ALWAYS AESNI inline __attribute__((always_inline))

PAV_AESNI_ALWAYS Eight load8(const uint8_t* p) {
#define PAV_AESNI_LOAD(m, i) load(p + 16 * i),
    return Eight{PAV_AESNI_EACH(PAV_AESNI_LOAD)};
#undef PAV_AESNI_LOAD
}

PAV_AESNI_ALWAYS void store8(uint8_t* p, const Eight& e) {
#define PAV_AESNI_STORE(m, i) store(p + 16 * i, e.m);
    PAV_AESNI_EACH(PAV_AESNI_STORE)
#undef PAV_AESNI_STORE
}

PAV_AESNI_ALWAYS void xorStore8(uint8_t* out, const Eight& e, const uint8_t* in) {
#define PAV_AESNI_XOR_STORE(m, i) store(out + 16 * i, _mm_xor_si128(e.m, load(in + 16 * i)));
    PAV_AESNI_EACH(PAV_AESNI_XOR_STORE)
#undef PAV_AESNI_XOR_STORE
}

// The eight blocks through the rounds side by side, so the instructions' latency overlaps.
template <bool Decrypt>
PAV_AESNI_ALWAYS void rounds8(const __m128i* k, uint32_t rounds, Eight& e) {
    const __m128i first = k[0];
#define PAV_AESNI_FIRST(m, i) e.m = _mm_xor_si128(e.m, first);
    PAV_AESNI_EACH(PAV_AESNI_FIRST)
#undef PAV_AESNI_FIRST
    for (uint32_t r = 1; r < rounds; ++r) {
        const __m128i rk = k[r];
#define PAV_AESNI_ROUND(m, i) e.m = Decrypt ? _mm_aesdec_si128(e.m, rk) : _mm_aesenc_si128(e.m, rk);
        PAV_AESNI_EACH(PAV_AESNI_ROUND)
#undef PAV_AESNI_ROUND
    }
    const __m128i last = k[rounds];
#define PAV_AESNI_LAST(m, i) e.m = Decrypt ? _mm_aesdeclast_si128(e.m, last) : _mm_aesenclast_si128(e.m, last);
    PAV_AESNI_EACH(PAV_AESNI_LAST)
#undef PAV_AESNI_LAST
}

template <bool Decrypt>
AESNI void ecb(const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    for (; blocks >= kWide; blocks -= kWide, in += 16 * kWide, out += 16 * kWide) {
        Eight e = load8(in);
        rounds8<Decrypt>(k, rounds, e);
        store8(out, e);
    }
    for (; blocks; --blocks, in += 16, out += 16) store(out, one<Decrypt>(k, rounds, load(in)));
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
    for (; blocks >= kWide; blocks -= kWide, in += 16 * kWide, out += 16 * kWide) {
        Eight e = load8(in);
        const __m128i last = e.b7;
        rounds8<true>(k, rounds, e);
        // From the last block down: each output reads the ciphertext before it, which the output
        // (when it is the input) overwrites only afterwards.
#define PAV_AESNI_CHAIN(m, i) store(out + 16 * i, _mm_xor_si128(e.m, load(in + 16 * (i - 1))));
        PAV_AESNI_CHAIN(b7, 7)
        PAV_AESNI_CHAIN(b6, 6)
        PAV_AESNI_CHAIN(b5, 5)
        PAV_AESNI_CHAIN(b4, 4)
        PAV_AESNI_CHAIN(b3, 3)
        PAV_AESNI_CHAIN(b2, 2)
        PAV_AESNI_CHAIN(b1, 1)
#undef PAV_AESNI_CHAIN
        store(out, _mm_xor_si128(e.b0, prev));
        prev = last;
    }
    for (; blocks; --blocks, in += 16, out += 16) {
        const __m128i c = load(in);  // kept: the output may overwrite the input
        store(out, _mm_xor_si128(one<true>(k, rounds, c), prev));
        prev = c;
    }
    store(iv, prev);
}

AESNI void aesni_Ctr(const uint32_t* schedule, uint32_t rounds, uint8_t* counter, uint32_t bits, const uint8_t* in,
                     uint8_t* out, size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    // the counter with its bytes reversed, so the low word adds as a number
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (; blocks >= kWide; blocks -= kWide, in += 16 * kWide, out += 16 * kWide) {
        Eight e;
        const uint32_t low =
            uint32_t(counter[12]) << 24 | uint32_t(counter[13]) << 16 | uint32_t(counter[14]) << 8 | counter[15];
        if ((bits == 0 || bits >= 32) && low <= 0xFFFFFFFFu - kWide) {
            // no carry out of the low word: the counters differ in it alone
            const __m128i c = _mm_shuffle_epi8(load(counter), reverse);
#define PAV_AESNI_COUNTER(m, i) e.m = _mm_shuffle_epi8(_mm_add_epi32(c, _mm_set_epi32(0, 0, 0, i)), reverse);
            PAV_AESNI_EACH(PAV_AESNI_COUNTER)
#undef PAV_AESNI_COUNTER
            store(counter, _mm_shuffle_epi8(_mm_add_epi32(c, _mm_set_epi32(0, 0, 0, int(kWide))), reverse));
        } else {
#define PAV_AESNI_COUNTER(m, i) \
    e.m = load(counter);        \
    incrementCounter(counter, bits);
            PAV_AESNI_EACH(PAV_AESNI_COUNTER)
#undef PAV_AESNI_COUNTER
        }
        rounds8<false>(k, rounds, e);
        xorStore8(out, e, in);
    }
    for (; blocks; --blocks, in += 16, out += 16) {
        const __m128i b = load(counter);
        incrementCounter(counter, bits);
        store(out, _mm_xor_si128(one<false>(k, rounds, b), load(in)));
    }
}

namespace {

template <bool Decrypt>
AESNI void xts(const uint32_t* schedule, uint32_t rounds, uint8_t* tweak, const uint8_t* in, uint8_t* out,
               size_t blocks) {
    __m128i k[15];
    loadKeys(schedule, rounds, k);
    __m128i t = load(tweak);
    for (; blocks >= kWide; blocks -= kWide, in += 16 * kWide, out += 16 * kWide) {
        Eight e;
        __m128i ts[kWide];
#define PAV_AESNI_TWEAK_IN(m, i)               \
    ts[i] = t;                                 \
    e.m = _mm_xor_si128(load(in + 16 * i), t); \
    t = xtsDouble(t);
        PAV_AESNI_EACH(PAV_AESNI_TWEAK_IN)
#undef PAV_AESNI_TWEAK_IN
        rounds8<Decrypt>(k, rounds, e);
#define PAV_AESNI_TWEAK_OUT(m, i) store(out + 16 * i, _mm_xor_si128(e.m, ts[i]));
        PAV_AESNI_EACH(PAV_AESNI_TWEAK_OUT)
#undef PAV_AESNI_TWEAK_OUT
    }
    for (; blocks; --blocks, in += 16, out += 16) {
        store(out, _mm_xor_si128(one<Decrypt>(k, rounds, _mm_xor_si128(load(in), t)), t));
        t = xtsDouble(t);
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

#undef PAV_AESNI_EACH
#undef PAV_AESNI_ALWAYS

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
