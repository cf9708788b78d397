#include "crypto/provider/ModArith.h"

#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/MontIfma.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <vector>

namespace {

using Words = std::vector<uint32_t>;

uint32_t bitLength(uint32_t n, const uint32_t* a) {
    uint32_t top;
    return z_bitLength(n, a, &top);
}

int bitAt(const uint32_t* a, uint32_t i) { return (a[i / 32] >> (i % 32)) & 1; }

// a (n words) reduced modulo m into ke words.
uint32_t reduceInto(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, Words& out, _kc_GlobalCtx g) {
    Words t(n > c->ke ? n : c->ke, 0);
    z_copy(n, a, t.data());
    uint32_t rc = rsa_ModReduceLongDispatch(c, uint32_t(t.size()), t.data(), nullptr, g);
    out.assign(t.begin(), t.begin() + c->ke);
    return rc;
}

}  // namespace

uint32_t rsa_ModExpWord(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t e, uint32_t* out,
                        _kc_GlobalCtx g) {
    const uint32_t ke = c->ke;
    if (e == 0) {
        z_setToOne(ke, out);
        return RC_SUCCESS;
    }
    Words base;
    uint32_t rc = reduceInto(c, n, a, base, g);
    Words r(base);
    for (int i = 30 - __builtin_clz(e) + 1; rc == RC_SUCCESS && i-- > 0;) {
        rc = rsa_ModSquare(c, r.data(), r.data(), nullptr, g);
        if (rc == RC_SUCCESS && ((e >> i) & 1))
            rc = rsa_ModMultDispatch(c, r.data(), base.data(), r.data(), nullptr, g);
    }
    if (rc == RC_SUCCESS) z_copy(ke, r.data(), out);
    return rc;
}

namespace {

using u64 = uint64_t;
using u128 = unsigned __int128;

#if defined(__x86_64__)
#define PAV_MONT_MULX 1
// One step of a row: t[j] += lo (carry chain OF), t[j+1] += hi (carry chain CF); the index counts up
// to zero from -len, with t and v pointing past their ends.
#define PAV_MULX_STEP(CUR, NXT, DONE)       \
    "movq 8(%[t],%[n],8), %[" NXT           \
    "]\n\t"                                 \
    "mulxq (%[v],%[n],8), %[lo], %[hi]\n\t" \
    "adoxq %[lo], %[" CUR                   \
    "]\n\t"                                 \
    "adcxq %[hi], %[" NXT                   \
    "]\n\t"                                 \
    "movq %[" CUR                           \
    "], (%[t],%[n],8)\n\t"                  \
    "leaq 1(%[n]), %[n]\n\t"                \
    "jrcxz " DONE "\n\t"

// t[0..len] += x v[0..len-1] (len > 0) with mulx and the two independent carry chains of adcx and
// adox; the carry out of t[len] (0 to 2). Nothing between the steps touches the flags (lea, mov,
// jrcxz), and no branch depends on the values.
inline u64 addMulRowMulx(u64* t, const u64* v, size_t len, u64 x) {
    u64 lo, hi, cur, nxt, carry;
    u64* tEnd = t + len;
    const u64* vEnd = v + len;
    size_t n = 0 - len;
    asm volatile(
        "xorl %k[carry], %k[carry]\n\t"
        "movq (%[t],%[n],8), %[cur]\n\t"
        "1:\n\t" PAV_MULX_STEP("cur", "nxt", "3f") PAV_MULX_STEP("nxt", "cur", "2f")
        "jmp 1b\n\t"
        "3:\n\t"
        "movq %[nxt], %[cur]\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adoxq %[lo], %[cur]\n\t"
        "movq %[cur], (%[t])\n\t"
        "adcxq %[lo], %[carry]\n\t"
        "adoxq %[lo], %[carry]\n\t"
        : [n] "+&c"(n), [lo] "=&r"(lo), [hi] "=&r"(hi), [cur] "=&r"(cur), [nxt] "=&r"(nxt), [carry] "=&r"(carry)
        : [t] "r"(tEnd), [v] "r"(vEnd), "d"(x)
        : "cc", "memory");
    return carry;
}
#undef PAV_MULX_STEP

// Eight steps with fixed offsets, the two accumulator registers taking turns.
#define PAV_MULX_AT(OFF, NEXT, CUR, NXT) \
    "movq " NEXT "(%[t]), %[" NXT        \
    "]\n\t"                              \
    "mulxq " OFF                         \
    "(%[v]), %[lo], %[hi]\n\t"           \
    "adoxq %[lo], %[" CUR                \
    "]\n\t"                              \
    "adcxq %[hi], %[" NXT                \
    "]\n\t"                              \
    "movq %[" CUR "], " OFF "(%[t])\n\t"

// The same for len a multiple of 8, unrolled by eight (the RSA sizes).
inline u64 addMulRowMulx8(u64* t, const u64* v, size_t len, u64 x) {
    u64 lo, hi, cur, nxt, carry;
    size_t chunks = len / 8;
    asm volatile(
        "xorl %k[carry], %k[carry]\n\t"
        "movq (%[t]), %[cur]\n\t"
        "1:\n\t" PAV_MULX_AT("0", "8", "cur", "nxt") PAV_MULX_AT("8", "16", "nxt", "cur")
            PAV_MULX_AT("16", "24", "cur", "nxt") PAV_MULX_AT("24", "32", "nxt", "cur")
                PAV_MULX_AT("32", "40", "cur", "nxt") PAV_MULX_AT("40", "48", "nxt", "cur")
                    PAV_MULX_AT("48", "56", "cur", "nxt") PAV_MULX_AT("56", "64", "nxt", "cur")
        "leaq 64(%[t]), %[t]\n\t"
        "leaq 64(%[v]), %[v]\n\t"
        "leaq -1(%[n]), %[n]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adoxq %[lo], %[cur]\n\t"
        "movq %[cur], (%[t])\n\t"
        "adcxq %[lo], %[carry]\n\t"
        "adoxq %[lo], %[carry]\n\t"
        : [t] "+&r"(t), [v] "+&r"(v), [n] "+&c"(chunks), [lo] "=&r"(lo), [hi] "=&r"(hi), [cur] "=&r"(cur),
          [nxt] "=&r"(nxt), [carry] "=&r"(carry)
        : "d"(x)
        : "cc", "memory");
    return carry;
}
#undef PAV_MULX_AT
#endif

// Montgomery arithmetic on 64-bit limbs (R = 2^(32 ke), as the context's): the same residues as the
// context's 32-bit routines, with a quarter of the word products.
class Mont64 {
public:
    explicit Mont64(const rsa_ModCtx* c) : m_n(c->ke / 2), m_m(m_n), m_t(4 * m_n + 4) {
        toLimbs(c->m, m_m.data());
        // -m^-1 mod 2^64 by Newton's iteration (each step doubles the correct bits)
        u64 x = m_m[0];
        for (int i = 0; i < 5; ++i) x *= 2 - m_m[0] * x;
        m_m0inv = 0 - x;
    }
    ~Mont64() { wipe(m_t); }

    size_t limbs() const { return m_n; }

    void toLimbs(const uint32_t* w, u64* out) const {
        for (size_t i = 0; i < m_n; ++i) out[i] = u64(w[2 * i]) | u64(w[2 * i + 1]) << 32;
    }
    void toWords(const u64* l, uint32_t* out) const {
        for (size_t i = 0; i < m_n; ++i) {
            out[2 * i] = uint32_t(l[i]);
            out[2 * i + 1] = uint32_t(l[i] >> 32);
        }
    }

    // r = a b R^-1 mod m for a, b below m; r may be a or b. No branch or index depends on the values.
    void mul(const u64* a, const u64* b, u64* r) {
#ifdef PAV_MONT_MULX
        if (m_mulx) return mulMulx(a, b, r);
#endif
        // the common sizes with fixed loop bounds, which the compiler unrolls
        switch (m_n) {
        case 8: return mulFixed<8>(a, b, r);
        case 16: return mulFixed<16>(a, b, r);
        case 32: return mulFixed<32>(a, b, r);
        default: return mulFixed<0>(a, b, r);
        }
    }

    static void wipe(std::vector<u64>& v) {
        volatile u64* p = v.data();
        for (size_t i = 0; i < v.size(); ++i) p[i] = 0;
    }

    // r = a^2 R^-1 mod m: the cross products once and doubled, then the reduction.
    void square(const u64* a, u64* r) {
#ifdef PAV_MONT_MULX
        if (m_mulx) return squareMulx(a, r);
#endif
        switch (m_n) {
        case 8: return squareFixed<8>(a, r);
        case 16: return squareFixed<16>(a, r);
        case 32: return squareFixed<32>(a, r);
        default: return squareFixed<0>(a, r);
        }
    }

private:
#ifdef PAV_MONT_MULX
    // Operand scanning with the reduction of each row right after it, on a window of t that moves one
    // limb per row (t = 2n + 2 limbs, zero at the start); each row stays below 2m, so its carries fit
    // the limb above it.
    void mulMulx(const u64* a, const u64* b, u64* r) {
        if (m_n % 8 == 0) return mulMulxRows<addMulRowMulx8>(a, b, r);
        mulMulxRows<addMulRowMulx>(a, b, r);
    }

    template <u64 (*Row)(u64*, const u64*, size_t, u64)>
    void mulMulxRows(const u64* a, const u64* b, u64* r) {
        const size_t n = m_n;
        const u64* m = m_m.data();
        u64* t = m_t.data();
        for (size_t j = 0; j < 2 * n + 2; ++j) t[j] = 0;
        for (size_t i = 0; i < n; ++i) {
            t[i + n + 1] += Row(t + i, b, n, a[i]);
            t[i + n + 1] += Row(t + i, m, n, t[i] * m_m0inv);
        }
        subtractIfAbove(t + n, t[2 * n], r);
    }

    // The cross products once, doubled, the squares added; then the low half reduced on its own and
    // the high half added: (lo + q m) / R + hi < 2m.
    void squareMulx(const u64* a, u64* r) {
        const size_t n = m_n;
        u64* t = m_t.data();
        for (size_t j = 0; j < 2 * n; ++j) t[j] = 0;
        for (size_t i = 0; i + 1 < n; ++i) t[n + i + 1] = addMulRowMulx(t + 2 * i + 1, a + i + 1, n - 1 - i, a[i]);
        doubleAddSquares(a, t);
        const u64* m = m_m.data();
        u64* u = t + 2 * n;
        for (size_t j = 0; j < n; ++j) u[j] = t[j];
        for (size_t j = n; j < 2 * n + 2; ++j) u[j] = 0;
        auto* const row = n % 8 == 0 ? addMulRowMulx8 : addMulRowMulx;
        for (size_t i = 0; i < n; ++i) u[i + n + 1] += row(u + i, m, n, u[i] * m_m0inv);
        u64 c = 0;
        for (size_t j = 0; j < n; ++j) {
            u128 s = u128(u[n + j]) + t[n + j] + c;
            u[n + j] = u64(s);
            c = u64(s >> 64);
        }
        subtractIfAbove(u + n, u[2 * n] + c, r);
    }
#endif

    // t (2n limbs) holds the cross products: t = 2 t + the squares of a's limbs at their places.
    void doubleAddSquares(const u64* a, u64* t) const {
        const size_t n = m_n;
        u64 bit = 0;
        for (size_t j = 0; j < 2 * n; ++j) {
            u64 next = t[j] >> 63;
            t[j] = t[j] << 1 | bit;
            bit = next;
        }
        u64 c = 0;
        for (size_t i = 0; i < n; ++i) {
            u128 p = u128(a[i]) * a[i];
            u128 lo = u128(t[2 * i]) + u64(p) + c;
            t[2 * i] = u64(lo);
            u128 hi = u128(t[2 * i + 1]) + u64(p >> 64) + u64(lo >> 64);
            t[2 * i + 1] = u64(hi);
            c = u64(hi >> 64);
        }
    }

    template <size_t N>
    void squareFixed(const u64* a, u64* r) {
        const size_t n = N ? N : m_n;
        u64* t = m_t.data();
        for (size_t j = 0; j < 2 * n; ++j) t[j] = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            u64 c = 0;
            for (size_t j = i + 1; j < n; ++j) {
                u128 p = u128(a[i]) * a[j] + t[i + j] + c;
                t[i + j] = u64(p);
                c = u64(p >> 64);
            }
            t[i + n] = c;
        }
        doubleAddSquares(a, t);
        reduce<N>(t, r);
    }

    // r = t R^-1 mod m for t (2n limbs) below m R.
    template <size_t N>
    void reduce(u64* t, u64* r) {
        const size_t n = N ? N : m_n;
        const u64* m = m_m.data();
        u64 top = 0;
        for (size_t i = 0; i < n; ++i) {
            const u64 q = t[i] * m_m0inv;
            u64 c = 0;
            for (size_t j = 0; j < n; ++j) {
                u128 s = u128(q) * m[j] + t[i + j] + c;
                t[i + j] = u64(s);
                c = u64(s >> 64);
            }
            u128 s = u128(t[i + n]) + c + top;
            t[i + n] = u64(s);
            top = u64(s >> 64);
        }
        subtractIfAbove(t + n, top, r);
    }

    void subtractIfAbove(const u64* t, u64 top, u64* r) {
        const size_t n = m_n;
        const u64* m = m_m.data();
        u64 borrow = 0;
        for (size_t j = 0; j < n; ++j) {
            u128 d = u128(t[j]) - m[j] - borrow;
            r[j] = u64(d);
            borrow = u64(d >> 64) & 1;
        }
        const u64 keep = 0 - (top | (borrow ^ 1));
        for (size_t j = 0; j < n; ++j) r[j] = (r[j] & keep) | (t[j] & ~keep);
    }

    template <size_t N>
    void mulFixed(const u64* a, const u64* b, u64* r) {
        const size_t n = N ? N : m_n;
        const u64* m = m_m.data();
        const u64 m0inv = m_m0inv;
        u64* t = m_t.data();
        for (size_t j = 0; j < n; ++j) t[j] = 0;
        u64 top = 0;
        for (size_t i = 0; i < n; ++i) {
            // t = (t + a[i] b + q m) / 2^64, q making the low limb zero; two carry chains in one pass
            const u64 ai = a[i];
            u128 p = u128(ai) * b[0] + t[0];
            u64 c1 = u64(p >> 64);
            const u64 q = u64(p) * m0inv;
            u128 s = u128(q) * m[0] + u64(p);
            u64 c2 = u64(s >> 64);
            for (size_t j = 1; j < n; ++j) {
                p = u128(ai) * b[j] + t[j] + c1;
                c1 = u64(p >> 64);
                s = u128(q) * m[j] + u64(p) + c2;
                c2 = u64(s >> 64);
                t[j - 1] = u64(s);
            }
            u128 end = u128(top) + c1 + c2;
            t[n - 1] = u64(end);
            top = u64(end >> 64);
        }
        subtractIfAbove(t, top, r);  // t < 2m
    }

    size_t m_n;
#ifdef PAV_MONT_MULX
    bool m_mulx = cpu_UseMulx();
#endif
    std::vector<u64> m_m;
    std::vector<u64> m_t;
    u64 m_m0inv = 0;
};

}  // namespace

uint32_t rsa_ExpWindowAt(const uint32_t* e, uint32_t eWords, uint32_t low) {
    uint32_t v = 0;
    for (uint32_t b = rsa_ExpWindow; b-- > 0;) {
        uint32_t i = low + b;
        v = v << 1 | (i / 32 < eWords ? (e[i / 32] >> (i % 32)) & 1 : 0);
    }
    return v;
}

uint32_t rsa_ModExp(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                    uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx g) {
    if (!c->minv) return RC_PARAMS_INVALID;
    constexpr uint32_t kWindow = rsa_ExpWindow;
    uint32_t eBits = bitLength(eWords, e);
    if (eBits == 0) return rsa_ModExpWord(c, n, a, 0, out, g);

    Words x;
    if (uint32_t rc = reduceInto(c, n, a, x, g)) return rc;
    if (cpu_UseIfma() && ifma_Takes(c->bits)) {
        ifma_ModExp(c, x.data(), eWords, e, out, yield);
        z_setToZero(c->ke, x.data());
        return RC_SUCCESS;
    }
    Mont64 mont(c);
    const size_t L = mont.limbs();
    std::vector<u64> xm(L), r(L), r2(L);
    mont.toLimbs(x.data(), xm.data());
    mont.toLimbs(c->r2, r2.data());
    mont.mul(xm.data(), r2.data(), xm.data());  // x R mod m

    if (eBits <= 32) {
        // a public exponent: square and multiply along its bits
        r = xm;
        for (int i = int(eBits) - 1; i-- > 0;) {
            mont.square(r.data(), r.data());
            if ((e[0] >> i) & 1) mont.mul(r.data(), xm.data(), r.data());
        }
        z_yield(yield);
    } else {
        // a secret exponent: fixed windows over the modulus' length, every table entry read each time
        const uint32_t span = eBits > c->bits ? eBits : c->bits;
        const uint32_t windows = (span + kWindow - 1) / kWindow;
        const size_t entries = size_t(1) << kWindow;
        std::vector<u64> table(entries * L), pick(L);
        std::vector<u64> one(L, 0);
        one[0] = 1;
        mont.mul(one.data(), r2.data(), table.data());  // R mod m
        for (size_t k = 1; k < entries; ++k) mont.mul(table.data() + (k - 1) * L, xm.data(), table.data() + k * L);
        std::copy(table.begin(), table.begin() + long(L), r.begin());
        for (uint32_t w = windows; w-- > 0;) {
            for (uint32_t s = 0; s < kWindow; ++s) mont.square(r.data(), r.data());
            const u64 bits = rsa_ExpWindowAt(e, eWords, w * kWindow);
            for (size_t j = 0; j < L; ++j) pick[j] = 0;
            for (size_t k = 0; k < entries; ++k) {
                const u64 take = 0 - ((u64(k ^ bits) - 1) >> 63);
                for (size_t j = 0; j < L; ++j) pick[j] |= table[k * L + j] & take;
            }
            mont.mul(r.data(), pick.data(), r.data());
            z_yield(yield);
        }
        Mont64::wipe(table);
        Mont64::wipe(pick);
    }
    // back to ordinary form
    std::vector<u64> one(L, 0);
    one[0] = 1;
    mont.mul(r.data(), one.data(), r.data());
    mont.toWords(r.data(), out);
    Mont64::wipe(xm);
    Mont64::wipe(r);
    z_setToZero(c->ke, x.data());
    return RC_SUCCESS;
}

uint32_t rsa_ModExpDispatch(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                            uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx g) {
    if (g && g->modArith.modExp) return g->modArith.modExp(c, n, a, eWords, e, out, yield, g);
    return rsa_ModExp(c, n, a, eWords, e, out, yield, g);
}

uint32_t rsa_ModExp2(const rsa_ModCtx* c, uint32_t eWords, const uint32_t* e, uint32_t* out, _kc_YieldCtx yield,
                     _kc_GlobalCtx g) {
    const uint32_t ke = c->ke;
    uint32_t eBits = bitLength(eWords, e);
    if (eBits == 0) {
        z_setToOne(ke, out);
        return RC_SUCCESS;
    }
    // r has one spare word for the doubling
    Words r(ke + 1, 0);
    r[0] = 2;
    uint32_t rc = rsa_ModReduce(c, ke + 1, r.data(), nullptr, g);
    for (int i = int(eBits) - 1; rc == RC_SUCCESS && i-- > 0;) {
        rc = rsa_ModSquare(c, r.data(), r.data(), nullptr, g);
        if (rc == RC_SUCCESS && bitAt(e, uint32_t(i))) {
            z_shiftLeft(ke + 1, 1, r.data());
            if (z_compareDiffSize(ke + 1, r.data(), ke, c->m) >= 0) z_subDiffSize(ke + 1, r.data(), ke, c->m, r.data());
        }
        z_yield(yield);
    }
    if (rc == RC_SUCCESS) rc = rsa_ModReduce(c, ke + 1, r.data(), nullptr, g);
    if (rc == RC_SUCCESS) z_copy(ke, r.data(), out);
    return rc;
}
