// Only the functions marked IFMA use the instructions; the file needs no compiler flags, and nothing
// here runs unless cpuid (and the system) reported them.
#include "crypto/provider/MontIfma.h"

#include <cstddef>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>

#define IFMA __attribute__((target("avx512f,avx512ifma,avx512vl")))

namespace {

using u64 = uint64_t;
using u128 = unsigned __int128;

constexpr u64 kMask = (u64(1) << 52) - 1;
// Residues of up to this many vectors of eight digits (moduli up to 2078 bits).
constexpr uint32_t kMaxVectors = 5;
constexpr uint32_t kWindow = rsa_ExpWindow;

// Digits per residue: R = 2^(52 K) above 4m, K a multiple of 4 so that R^2 is a whole number of words.
uint32_t digitsFor(uint32_t bits) { return ((bits + 2 + 51) / 52 + 3) & ~3u; }

uint32_t vectorsFor(uint32_t bits) { return (digitsFor(bits) + 7) / 8; }

// n words into the lanes' 52-bit digits (the lanes past the value zero).
void toDigits(const uint32_t* w, uint32_t n, u64* d, uint32_t lanes) {
    u128 bits = 0;
    uint32_t have = 0, j = 0;
    for (uint32_t i = 0; i < n; ++i) {
        bits |= u128(w[i]) << have;
        have += 32;
        for (; have >= 52 && j < lanes; have -= 52, bits >>= 52) d[j++] = u64(bits) & kMask;
    }
    for (; j < lanes; have = 0, bits = 0) d[j++] = u64(bits) & kMask;
}

// Normalized digits (the value below 2^(32 n)) into n words.
void toWords(const u64* d, uint32_t lanes, uint32_t* w, uint32_t n) {
    u128 bits = 0;
    uint32_t have = 0, i = 0;
    for (uint32_t j = 0; j < lanes && i < n; ++j) {
        bits |= u128(d[j]) << have;
        have += 52;
        for (; have >= 32 && i < n; have -= 32, bits >>= 32) w[i++] = uint32_t(bits);
    }
    for (; i < n; bits >>= 32) w[i++] = uint32_t(bits);
}

void wipe(std::vector<u64>& v) {
    volatile u64* p = v.data();
    for (size_t i = 0; i < v.size(); ++i) p[i] = 0;
}

#define PAV_IFMA_INLINE IFMA inline __attribute__((always_inline))

// One modulus' residues in 52-bit digits, one per 64-bit lane: K digits in 8V lanes, the rest zero.
struct Modulus {
    Modulus(const rsa_ModCtx* c, uint32_t lanes) : ctx(c), digits(digitsFor(c->bits)), m(lanes), r2(lanes) {
        toDigits(c->m, c->ke, m.data(), lanes);
        // -m^-1 mod 2^52 by Newton's iteration (each step doubles the correct bits)
        u64 x = m[0];
        for (int i = 0; i < 6; ++i) x *= 2 - m[0] * x;
        k0 = (0 - x) & kMask;
        // R^2 mod m, R = 2^(52 K)
        std::vector<uint32_t> words(c->ke);
        rsa_PowerOfTwoMod(c, 13 * digits / 4, words.data());
        toDigits(words.data(), c->ke, r2.data(), lanes);
    }

    const rsa_ModCtx* ctx;
    uint32_t digits;
    std::vector<u64> m, r2;
    u64 k0 = 0;
};

// One product r = a b / R mod m, below 2m, for a and b below 2m, digit by digit of b: the products'
// low halves go in, the multiple of m that clears the lowest digit, a shift down by one digit, then
// the high halves. The lowest digit is kept in a scalar (with whole products), so that the next
// multiple of m need not wait for the vectors. Every vector is a variable indexed by constants only,
// so it stays in a register; two products side by side hide each other's latency.
template <uint32_t V>
struct Product {
    template <size_t... I>
    PAV_IFMA_INLINE void start(const u64* a, const Modulus& mod, std::index_sequence<I...>) {
        ((av[I] = _mm512_loadu_si512(a + 8 * I)), ...);
        ((mv[I] = _mm512_loadu_si512(mod.m.data() + 8 * I)), ...);
        ((acc[I] = _mm512_setzero_si512()), ...);
        a0 = a[0];
        m0 = mod.m[0];
        k0 = mod.k0;
        low = 0;
    }

    template <size_t... I>
    PAV_IFMA_INLINE void step(u64 bi, std::index_sequence<I...>) {
        const __m512i zero = _mm512_setzero_si512();
        const __m512i bv = _mm512_set1_epi64(static_cast<long long>(bi));
        u128 sum = u128(low) + u128(a0) * bi;
        const u64 y = (u64(sum) * k0) & kMask;
        const __m512i yv = _mm512_set1_epi64(static_cast<long long>(y));
        sum += u128(m0) * y;
        low = u64(sum >> 52);
        ((acc[I] = _mm512_madd52lo_epu64(acc[I], av[I], bv)), ...);
        ((acc[I] = _mm512_madd52lo_epu64(acc[I], mv[I], yv)), ...);
        // each vector takes the next one's lowest digit (read before that one moves); the zeroing
        // form with every lane kept is the plain shift, and leaves gcc no undefined source to warn of
        ((acc[I] = _mm512_maskz_alignr_epi64(0xFF, I + 1 < V ? acc[I + 1 < V ? I + 1 : I] : zero, acc[I], 1)), ...);
        low += u64(_mm_cvtsi128_si64(_mm512_maskz_extracti32x4_epi32(0xF, acc[0], 0)));
        ((acc[I] = _mm512_madd52hi_epu64(acc[I], av[I], bv)), ...);
        ((acc[I] = _mm512_madd52hi_epu64(acc[I], mv[I], yv)), ...);
    }

    // The digits normalized into r (which may be a or b).
    template <size_t... I>
    PAV_IFMA_INLINE void finish(u64* r, std::index_sequence<I...>) {
        alignas(64) u64 lanes[8 * V];
        (_mm512_store_si512(lanes + 8 * I, acc[I]), ...);
        lanes[0] = low;
        u64 carry = 0;
        for (uint32_t j = 0; j < 8 * V; ++j) {
            const u64 sum = lanes[j] + carry;
            r[j] = sum & kMask;
            carry = sum >> 52;
        }
    }

    __m512i acc[V], av[V], mv[V];
    u64 a0, m0, k0, low;
};

template <uint32_t V>
IFMA void amm(const u64* a, const u64* b, const Modulus& mod, u64* r) {
    constexpr auto vectors = std::make_index_sequence<V>();
    Product<V> p;
    p.start(a, mod, vectors);
    for (uint32_t i = 0; i < mod.digits; ++i) p.step(b[i], vectors);
    p.finish(r, vectors);
}

// Two products of as many digits, side by side.
template <uint32_t V>
IFMA void ammPair(const u64* a1, const u64* b1, const Modulus& mod1, u64* r1, const u64* a2, const u64* b2,
                  const Modulus& mod2, u64* r2) {
    constexpr auto vectors = std::make_index_sequence<V>();
    Product<V> p1, p2;
    p1.start(a1, mod1, vectors);
    p2.start(a2, mod2, vectors);
    for (uint32_t i = 0; i < mod1.digits; ++i) {
        p1.step(b1[i], vectors);
        p2.step(b2[i], vectors);
    }
    p1.finish(r1, vectors);
    p2.finish(r2, vectors);
}

#undef PAV_IFMA_INLINE

// out = the entry of the table (entries of lanes digits each) at index, reading every entry.
template <uint32_t V, size_t... I>
IFMA void pickEntry(const u64* table, uint32_t entries, u64 index, u64* out, std::index_sequence<I...>) {
    __m512i picked[V] = {(void(I), _mm512_setzero_si512())...};
    for (uint32_t k = 0; k < entries; ++k) {
        const __m512i take = _mm512_set1_epi64(static_cast<long long>(0 - ((u64(k ^ index) - 1) >> 63)));
        const u64* entry = table + size_t(k) * 8 * V;
        ((picked[I] = _mm512_or_si512(picked[I], _mm512_and_si512(take, _mm512_loadu_si512(entry + 8 * I)))), ...);
    }
    (_mm512_storeu_si512(out + 8 * I, picked[I]), ...);
}

// One exponentiation's state: the base in Montgomery form, the running result and, for a secret
// exponent, the table of the base's powers.
template <uint32_t V>
class Exponentiation {
public:
    static constexpr uint32_t kLanes = 8 * V;
    static constexpr uint32_t kEntries = 1u << kWindow;

    Exponentiation(const rsa_ModCtx* c, const uint32_t* x, uint32_t eWords, const uint32_t* e)
        : mod(c, kLanes), m_eWords(eWords), m_e(e), m_xm(kLanes), m_r(kLanes), m_one(kLanes, 0) {
        uint32_t top;
        m_eBits = z_bitLength(eWords, e, &top);
        m_one[0] = 1;
        toDigits(x, c->ke, m_xm.data(), kLanes);
    }
    ~Exponentiation() {
        wipe(m_xm);
        wipe(m_r);
        wipe(m_table);
        wipe(m_pick);
    }

    bool secret() const { return m_eBits > 32; }
    // Fixed windows over the modulus' length (or the exponent's, when longer).
    uint32_t windows() const {
        const uint32_t span = m_eBits > mod.ctx->bits ? m_eBits : mod.ctx->bits;
        return (span + kWindow - 1) / kWindow;
    }

    // A public exponent: square and multiply along its bits.
    void runPublic() {
        amm<V>(m_xm.data(), mod.r2.data(), mod, m_xm.data());  // x R mod m
        m_r = m_xm;
        for (int i = int(m_eBits) - 1; i-- > 0;) {
            amm<V>(m_r.data(), m_r.data(), mod, m_r.data());
            if ((m_e[0] >> i) & 1) amm<V>(m_r.data(), m_xm.data(), mod, m_r.data());
        }
    }

    // The table's entries as pairs of operands and results, in the order they are made: x R from x
    // and R^2, R from 1 and R^2, then each power from the one before and x R.
    void prepareTable() {
        m_table.assign(size_t(kEntries) * kLanes, 0);
        m_pick.assign(kLanes, 0);
    }
    struct Operands {
        const u64* a;
        const u64* b;
        u64* r;
    };
    Operands tableStep(uint32_t k) {
        if (k == 0) return {m_xm.data(), mod.r2.data(), m_xm.data()};
        if (k == 1) return {m_one.data(), mod.r2.data(), entry(0)};
        return {entry(k - 2), m_xm.data(), entry(k - 1)};
    }
    static constexpr uint32_t kTableSteps = kEntries + 1;

    void startWindows() { std::copy(m_table.begin(), m_table.begin() + long(kLanes), m_r.begin()); }
    Operands square() { return {m_r.data(), m_r.data(), m_r.data()}; }
    // The window's entry, every entry read, then the product with it.
    template <size_t... I>
    Operands multiply(uint32_t window, std::index_sequence<I...> vectors) {
        pickEntry<V>(m_table.data(), kEntries, rsa_ExpWindowAt(m_e, m_eWords, window * kWindow), m_pick.data(),
                     vectors);
        return {m_r.data(), m_pick.data(), m_r.data()};
    }

    // Back to ordinary form (r / R is at most m, and m only for zero), below m, into ke words.
    void finish(uint32_t* out) {
        amm<V>(m_r.data(), m_one.data(), mod, m_r.data());
        u64 diff[kLanes];
        u64 borrow = 0;
        for (uint32_t j = 0; j < kLanes; ++j) {
            const u64 d = m_r[j] - mod.m[j] - borrow;
            diff[j] = d & kMask;
            borrow = d >> 63;
        }
        const u64 keep = 0 - borrow;  // all ones: r was below m
        for (uint32_t j = 0; j < kLanes; ++j) m_r[j] = (m_r[j] & keep) | (diff[j] & ~keep);
        toWords(m_r.data(), kLanes, out, mod.ctx->ke);
    }

    Modulus mod;

private:
    u64* entry(uint32_t k) { return m_table.data() + size_t(k) * kLanes; }

    uint32_t m_eWords;
    const uint32_t* m_e;
    uint32_t m_eBits = 0;
    std::vector<u64> m_xm, m_r, m_one, m_table, m_pick;
};

// A secret exponent: the table, then per window five squarings and a product with the window's
// entry; one exponentiation, or two side by side.
template <uint32_t V>
void runSecret(Exponentiation<V>& x, _kc_YieldCtx yield) {
    constexpr auto vectors = std::make_index_sequence<V>();
    x.prepareTable();
    auto mul = [&](typename Exponentiation<V>::Operands o) { amm<V>(o.a, o.b, x.mod, o.r); };
    for (uint32_t k = 0; k < Exponentiation<V>::kTableSteps; ++k) mul(x.tableStep(k));
    x.startWindows();
    for (uint32_t w = x.windows(); w-- > 0;) {
        for (uint32_t s = 0; s < kWindow; ++s) mul(x.square());
        mul(x.multiply(w, vectors));
        z_yield(yield);
    }
}

template <uint32_t V>
void runSecretPair(Exponentiation<V>& x, Exponentiation<V>& y, _kc_YieldCtx yield) {
    constexpr auto vectors = std::make_index_sequence<V>();
    x.prepareTable();
    y.prepareTable();
    auto mul = [&](typename Exponentiation<V>::Operands o, typename Exponentiation<V>::Operands p) {
        ammPair<V>(o.a, o.b, x.mod, o.r, p.a, p.b, y.mod, p.r);
    };
    for (uint32_t k = 0; k < Exponentiation<V>::kTableSteps; ++k) mul(x.tableStep(k), y.tableStep(k));
    x.startWindows();
    y.startWindows();
    for (uint32_t w = x.windows(); w-- > 0;) {
        for (uint32_t s = 0; s < kWindow; ++s) mul(x.square(), y.square());
        mul(x.multiply(w, vectors), y.multiply(w, vectors));
        // as often as two exponentiations one after the other
        z_yield(yield);
        z_yield(yield);
    }
}

template <uint32_t V>
void exponentiate(const rsa_ModCtx* c, const uint32_t* x, uint32_t eWords, const uint32_t* e, uint32_t* out,
                  _kc_YieldCtx yield) {
    Exponentiation<V> run(c, x, eWords, e);
    if (run.secret()) {
        runSecret(run, yield);
    } else {
        run.runPublic();
        z_yield(yield);
    }
    run.finish(out);
}

template <uint32_t V>
bool exponentiatePair(const rsa_ModCtx* c1, const uint32_t* x1, uint32_t e1Words, const uint32_t* e1, uint32_t* out1,
                      const rsa_ModCtx* c2, const uint32_t* x2, uint32_t e2Words, const uint32_t* e2, uint32_t* out2,
                      _kc_YieldCtx yield) {
    Exponentiation<V> first(c1, x1, e1Words, e1), second(c2, x2, e2Words, e2);
    if (!first.secret() || !second.secret() || first.mod.digits != second.mod.digits ||
        first.windows() != second.windows())
        return false;
    runSecretPair(first, second, yield);
    first.finish(out1);
    second.finish(out2);
    return true;
}

}  // namespace

bool ifma_Takes(uint32_t bits) {
    const uint32_t v = vectorsFor(bits);
    return v >= 2 && v <= kMaxVectors;
}

void ifma_ModExp(const rsa_ModCtx* c, const uint32_t* x, uint32_t eWords, const uint32_t* e, uint32_t* out,
                 _kc_YieldCtx yield) {
    switch (vectorsFor(c->bits)) {
    case 2: return exponentiate<2>(c, x, eWords, e, out, yield);
    case 3: return exponentiate<3>(c, x, eWords, e, out, yield);
    case 4: return exponentiate<4>(c, x, eWords, e, out, yield);
    default: return exponentiate<5>(c, x, eWords, e, out, yield);
    }
}

bool ifma_ModExpPair(const rsa_ModCtx* c1, const uint32_t* x1, uint32_t e1Words, const uint32_t* e1, uint32_t* out1,
                     const rsa_ModCtx* c2, const uint32_t* x2, uint32_t e2Words, const uint32_t* e2, uint32_t* out2,
                     _kc_YieldCtx yield) {
    if (vectorsFor(c1->bits) != vectorsFor(c2->bits)) return false;
    switch (vectorsFor(c1->bits)) {
    case 2: return exponentiatePair<2>(c1, x1, e1Words, e1, out1, c2, x2, e2Words, e2, out2, yield);
    case 3: return exponentiatePair<3>(c1, x1, e1Words, e1, out1, c2, x2, e2Words, e2, out2, yield);
    case 4: return exponentiatePair<4>(c1, x1, e1Words, e1, out1, c2, x2, e2Words, e2, out2, yield);
    default: return exponentiatePair<5>(c1, x1, e1Words, e1, out1, c2, x2, e2Words, e2, out2, yield);
    }
}

#else

// Other processors never reach these (cpu_UseIfma() is false there).
bool ifma_Takes(uint32_t) { return false; }
void ifma_ModExp(const rsa_ModCtx*, const uint32_t*, uint32_t, const uint32_t*, uint32_t*, _kc_YieldCtx) {}
bool ifma_ModExpPair(const rsa_ModCtx*, const uint32_t*, uint32_t, const uint32_t*, uint32_t*, const rsa_ModCtx*,
                     const uint32_t*, uint32_t, const uint32_t*, uint32_t*, _kc_YieldCtx) {
    return false;
}

#endif
