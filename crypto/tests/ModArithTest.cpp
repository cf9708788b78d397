// Modular arithmetic for RSA against OpenSSL's BN, with the listed edge cases.
#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/ModArith.h"
#include "crypto/provider/MontIfma.h"
#include "crypto/tests/BnOracle.h"
#include "crypto/tests/PortableSwitch.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <gtest/gtest.h>

using namespace pav::crypto::test;

namespace {

struct ModCtxFree {
    void operator()(rsa_ModCtx* c) const { rsa_ModCtxDestroy(&c, nullptr); }
};
using ModCtx = std::unique_ptr<rsa_ModCtx, ModCtxFree>;

ModCtx make(const Words& m, bool montgomery) {
    rsa_ModCtx* c = nullptr;
    uint32_t bits = uint32_t(32 * m.size());
    uint32_t rc =
        montgomery ? rsa_MontCtxCreate(bits, m.data(), &c, nullptr) : rsa_ModCtxCreate(bits, m.data(), &c, nullptr);
    EXPECT_EQ(RC_SUCCESS, rc);
    return ModCtx(c);
}

// A random modulus of the given bits with its top bit set.
Words randomModulus(std::mt19937& rng, uint32_t bits, bool odd) {
    uint32_t n = (bits + 31) / 32;
    Words m = randomWords(rng, n, false);
    z_setBitLength(n, bits, m.data());
    if (odd)
        m[0] |= 1;
    else
        m[0] &= ~1u;
    return m;
}

// A value below m in the context's working size.
Words residue(std::mt19937& rng, const rsa_ModCtx* c, const BIGNUM* m, BN_CTX* bnCtx) {
    Bn x = toBn(randomWords(rng, c->ke));
    BN_nnmod(x.get(), x.get(), m, bnCtx);
    return toWords(x.get(), c->ke);
}

// Modulus sizes: RSA 1024 and 2048 bits, and odd word counts that take the even rounding.
const uint32_t st_bits[] = {128, 160, 161, 255, 512, 1024, 1056, 2048};

TEST(ModArith, ContextSizes) {
    Words m127 = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFFFFFF};
    Words m128 = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    rsa_ModCtx* c = nullptr;
    EXPECT_EQ(RC_LENGTH_INVALID, rsa_ModCtxCreate(128, m127.data(), &c, nullptr));
    EXPECT_EQ(nullptr, c);
    EXPECT_EQ(RC_LENGTH_INVALID, rsa_ModCtxCreate(127, m128.data(), &c, nullptr));
    EXPECT_EQ(RC_LENGTH_INVALID, rsa_MontCtxCreate(128, m127.data(), &c, nullptr));
    ASSERT_EQ(RC_SUCCESS, rsa_MontCtxCreate(128, m128.data(), &c, nullptr));
    EXPECT_EQ(4u, c->k);
    EXPECT_EQ(4u, c->ke);
    EXPECT_EQ(128u, c->bits);
    EXPECT_EQ(RC_SUCCESS, rsa_ModCtxDestroy(&c, nullptr));
    EXPECT_EQ(nullptr, c);
    EXPECT_EQ(RC_PARAMS_MISSING, rsa_ModCtxDestroy(&c, nullptr));
    EXPECT_EQ(RC_PARAMS_MISSING, rsa_ModCtxDestroy(nullptr, nullptr));

    // an odd word count works in an even one
    Words m5 = {1, 2, 3, 4, 5};
    ASSERT_EQ(RC_SUCCESS, rsa_MontCtxCreate(160, m5.data(), &c, nullptr));
    EXPECT_EQ(5u, c->k);
    EXPECT_EQ(6u, c->ke);
    EXPECT_EQ(0u, c->m[5]);
    rsa_ModCtxDestroy(&c, nullptr);
    // Montgomery needs an odd modulus
    Words even = {2, 2, 3, 4, 5};
    EXPECT_EQ(RC_MODULUS_EVEN, rsa_MontCtxCreate(160, even.data(), &c, nullptr));
}

TEST(ModArith, ReduceMultiplySquareAgainstOpenSsl) {
    std::mt19937 rng(41);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    for (int round = 0; round < 160; ++round) {
        uint32_t bits = st_bits[rng() % std::size(st_bits)];
        bool odd = rng() % 2;
        Words m = randomModulus(rng, bits, odd);
        Bn M = toBn(m);
        ModCtx plain = make(m, false);
        ModCtx mont = odd ? make(m, true) : nullptr;
        for (const rsa_ModCtx* c : {plain.get(), mont.get()}) {
            if (!c) continue;
            uint32_t ke = c->ke;
            // W = 2^(32 (k + 1)) mod m
            BN_one(r.get());
            BN_lshift(r.get(), r.get(), int(32 * (c->k + 1)));
            BN_nnmod(r.get(), r.get(), M.get(), bnCtx.get());
            EXPECT_EQ(hex(r.get()), hex(toBn(c->w, ke).get()));

            // long values of several lengths
            uint32_t n = 1 + rng() % (3 * ke);
            Words x = randomWords(rng, n);
            Bn X = toBn(x);
            BN_nnmod(r.get(), X.get(), M.get(), bnCtx.get());
            Words y = x;
            ASSERT_EQ(RC_SUCCESS, rsa_ModReduceLong(c, n, y.data(), nullptr, nullptr));
            EXPECT_EQ(hex(r.get()), hex(y));
            y = x;
            ASSERT_EQ(RC_SUCCESS, rsa_ModReduce(c, n, y.data(), nullptr, nullptr));
            EXPECT_EQ(hex(r.get()), hex(y));

            Words a = residue(rng, c, M.get(), bnCtx.get()), b = residue(rng, c, M.get(), bnCtx.get());
            Words out(ke);
            ASSERT_EQ(RC_SUCCESS, rsa_ModMult(c, a.data(), b.data(), out.data(), nullptr, nullptr));
            BN_mod_mul(r.get(), toBn(a).get(), toBn(b).get(), M.get(), bnCtx.get());
            EXPECT_EQ(hex(r.get()), hex(out));
            ASSERT_EQ(RC_SUCCESS, rsa_ModSquare(c, a.data(), out.data(), nullptr, nullptr));
            BN_mod_sqr(r.get(), toBn(a).get(), M.get(), bnCtx.get());
            EXPECT_EQ(hex(r.get()), hex(out));
        }
        if (mont) {
            // a b R^-1 mod m, R = 2^(32 ke)
            const rsa_ModCtx* c = mont.get();
            Words a = residue(rng, c, M.get(), bnCtx.get()), b = residue(rng, c, M.get(), bnCtx.get());
            Words out(c->ke);
            rsa_MontMult(c, a.data(), b.data(), out.data(), nullptr);
            Bn R = newBn(), Rinv = newBn();
            BN_one(R.get());
            BN_lshift(R.get(), R.get(), int(32 * c->ke));
            BN_mod_inverse(Rinv.get(), R.get(), M.get(), bnCtx.get());
            BN_mod_mul(r.get(), toBn(a).get(), toBn(b).get(), M.get(), bnCtx.get());
            BN_mod_mul(r.get(), r.get(), Rinv.get(), M.get(), bnCtx.get());
            EXPECT_EQ(hex(r.get()), hex(out));
            rsa_MontSquare(c, a.data(), out.data(), nullptr);
            BN_mod_mul(r.get(), toBn(a).get(), toBn(a).get(), M.get(), bnCtx.get());
            BN_mod_mul(r.get(), r.get(), Rinv.get(), M.get(), bnCtx.get());
            EXPECT_EQ(hex(r.get()), hex(out));
        }
    }
}

TEST(ModArith, ExponentiationAgainstOpenSsl) {
    std::mt19937 rng(43);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    int yields = 0;
    kc_YieldCtxS yield{KC_YIELD_TAG, &yields, [](void* arg) { ++*static_cast<int*>(arg); }};
    for (int round = 0; round < 40; ++round) {
        uint32_t bits = st_bits[rng() % std::size(st_bits)];
        if (bits == 2048 && round % 4) bits = 1024;  // a few of the slow ones
        Words m = randomModulus(rng, bits, true);
        Bn M = toBn(m);
        ModCtx c = make(m, true);
        uint32_t ke = c->ke;
        // exponents of one word and of many words, with the top bit anywhere
        uint32_t eWords = round % 3 == 0 ? 1 : 1 + rng() % ke;
        Words e = randomWords(rng, eWords, false);
        if (round % 5 == 1) e[eWords - 1] >>= rng() % 32;
        uint32_t n = 1 + rng() % (2 * ke);
        Words a = randomWords(rng, n);
        Words out(ke);
        ASSERT_EQ(RC_SUCCESS, rsa_ModExp(c.get(), n, a.data(), eWords, e.data(), out.data(), &yield, nullptr));
        BN_mod_exp(r.get(), toBn(a).get(), toBn(e).get(), M.get(), bnCtx.get());
        ASSERT_EQ(hex(r.get()), hex(out)) << bits << " bits, exponent " << hex(e);

        // base 2
        ASSERT_EQ(RC_SUCCESS, rsa_ModExp2(c.get(), eWords, e.data(), out.data(), &yield, nullptr));
        Bn two = newBn();
        BN_set_word(two.get(), 2);
        BN_mod_exp(r.get(), two.get(), toBn(e).get(), M.get(), bnCtx.get());
        ASSERT_EQ(hex(r.get()), hex(out));

        // one word
        uint32_t w = rng() >> (rng() % 32);
        ASSERT_EQ(RC_SUCCESS, rsa_ModExpWord(c.get(), n, a.data(), w, out.data(), nullptr));
        Bn W = newBn();
        BN_set_word(W.get(), w);
        BN_mod_exp(r.get(), toBn(a).get(), W.get(), M.get(), bnCtx.get());
        ASSERT_EQ(hex(r.get()), hex(out));
    }
    EXPECT_GT(yields, 0);
}

// The mulx/adx Montgomery code and the portable code give OpenSSL's result, on moduli whose limbs are
// all ones (the longest carries) and on bases m - 1, 1 and 0, with public and secret-length exponents.
TEST(ModArith, ExponentiationBothPathsAgree) {
    std::mt19937 rng(53);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    for (uint32_t bits : {128u, 160u, 192u, 512u, 1024u, 1056u, 1536u, 2048u}) {
        for (int kind = 0; kind < 3; ++kind) {
            Words m = kind == 0 ? Words(bits / 32, 0xFFFFFFFF) : randomModulus(rng, bits, true);
            ModCtx c = make(m, true);
            Words a = kind == 1 ? m : randomWords(rng, c->ke);
            if (kind == 1) a[0] -= 1;  // m - 1
            for (uint32_t eWords : {1u, bits / 32}) {
                Words e = randomWords(rng, eWords, false);
                e[eWords - 1] |= 0x80000000u;
                BN_mod_exp(r.get(), toBn(a).get(), toBn(e).get(), toBn(m).get(), bnCtx.get());
                for (bool portable : {false, true}) {
                    PortableOnly sw(portable);
                    Words out(c->ke);
                    ASSERT_EQ(RC_SUCCESS, rsa_ModExp(c.get(), uint32_t(a.size()), a.data(), eWords, e.data(),
                                                     out.data(), nullptr, nullptr));
                    ASSERT_EQ(hex(r.get()), hex(out)) << bits << " bits, kind " << kind << ", portable " << portable;
                }
            }
        }
    }
}

// The IFMA code (52-bit digits, from two to five vectors of them) and the mulx code with IFMA held
// back give OpenSSL's result, at the sizes where the vector count changes, on all-ones moduli and
// bases m - 1, with public and secret-length exponents.
TEST(ModArith, IfmaExponentiationAgreesWithTheMulxCode) {
    if (!cpu_HasIfma()) GTEST_SKIP() << "no AVX-512 IFMA";
    if (portableRun()) GTEST_SKIP() << "a portable run";
    std::mt19937 rng(59);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    const struct {
        uint32_t bits;
        bool taken;
    } sizes[] = {{384, false}, {416, true},  {512, true},  {830, true},  {1024, true},
                 {1248, true}, {1536, true}, {2048, true}, {2076, true}, {2080, false}};
    for (const auto& size : sizes) {
        EXPECT_EQ(size.taken, ifma_Takes(size.bits)) << size.bits;
        for (int kind = 0; kind < 2; ++kind) {
            Words m = kind == 0 ? Words((size.bits + 31) / 32, 0xFFFFFFFF) : randomModulus(rng, size.bits, true);
            if (size.bits % 32) m.back() &= (1u << (size.bits % 32)) - 1;
            ModCtx c = make(m, true);
            Words a = kind == 0 ? m : randomWords(rng, c->ke);
            if (kind == 0) a[0] -= 1;  // m - 1
            for (uint32_t eWords : {1u, (size.bits + 31) / 32}) {
                Words e = randomWords(rng, eWords, false);
                e[eWords - 1] |= 0x80000000u;
                BN_mod_exp(r.get(), toBn(a).get(), toBn(e).get(), toBn(m).get(), bnCtx.get());
                for (bool withoutIfma : {false, true}) {
                    cpu_ForceWithoutIfma(withoutIfma);
                    Words out(c->ke);
                    ASSERT_EQ(RC_SUCCESS, rsa_ModExp(c.get(), uint32_t(a.size()), a.data(), eWords, e.data(),
                                                     out.data(), nullptr, nullptr));
                    cpu_ForceWithoutIfma(false);
                    ASSERT_EQ(hex(r.get()), hex(out)) << size.bits << " bits, kind " << kind << ", " << eWords
                                                      << " exponent words, without IFMA " << withoutIfma;
                }
            }
        }
    }
}

// Two exponentiations side by side give each one's result; moduli of different digit or window
// counts, and a public exponent, are refused with nothing written.
TEST(ModArith, IfmaPairGivesBothExponentiations) {
    if (!cpu_HasIfma()) GTEST_SKIP() << "no AVX-512 IFMA";
    std::mt19937 rng(61);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    const struct {
        uint32_t bits1, bits2, eWords2;
        bool paired;
    } cases[] = {{1024, 1024, 32, true}, {1024, 1022, 32, true},  {512, 512, 16, true},    {2048, 2048, 64, true},
                 {1024, 1019, 32, true}, {1024, 1019, 30, false}, {1024, 1536, 32, false}, {1024, 1024, 1, false}};
    for (const auto& pair : cases) {
        Words m1 = randomModulus(rng, pair.bits1, true), m2 = randomModulus(rng, pair.bits2, true);
        ModCtx c1 = make(m1, true), c2 = make(m2, true);
        Bn M1 = toBn(m1), M2 = toBn(m2);
        Words x1 = residue(rng, c1.get(), M1.get(), bnCtx.get()), x2 = residue(rng, c2.get(), M2.get(), bnCtx.get());
        Words e1 = randomWords(rng, (pair.bits1 + 31) / 32, false), e2 = randomWords(rng, pair.eWords2, false);
        e1.back() |= 0x80000000u;
        e2.back() |= 0x80000000u;
        Words out1(c1->ke, 7), out2(c2->ke, 7);
        ASSERT_EQ(pair.paired,
                  ifma_ModExpPair(c1.get(), x1.data(), uint32_t(e1.size()), e1.data(), out1.data(), c2.get(), x2.data(),
                                  uint32_t(e2.size()), e2.data(), out2.data(), nullptr))
            << pair.bits1 << " and " << pair.bits2 << " bits";
        if (!pair.paired) {
            EXPECT_EQ(Words(c1->ke, 7), out1);
            EXPECT_EQ(Words(c2->ke, 7), out2);
            continue;
        }
        BN_mod_exp(r.get(), toBn(x1).get(), toBn(e1).get(), M1.get(), bnCtx.get());
        EXPECT_EQ(hex(r.get()), hex(out1)) << pair.bits1;
        BN_mod_exp(r.get(), toBn(x2).get(), toBn(e2).get(), M2.get(), bnCtx.get());
        EXPECT_EQ(hex(r.get()), hex(out2)) << pair.bits2;
    }
}

TEST(ModArith, ExponentZeroGivesOne) {
    std::mt19937 rng(1);
    ModCtx c = make(randomModulus(rng, 256, true), true);
    Words a = {5, 6, 7}, zero(4, 0), out(c->ke, 9);
    ASSERT_EQ(RC_SUCCESS, rsa_ModExp(c.get(), 3, a.data(), 4, zero.data(), out.data(), nullptr, nullptr));
    EXPECT_EQ(1, z_isOne(c->ke, out.data()));
    out.assign(c->ke, 9);
    ASSERT_EQ(RC_SUCCESS, rsa_ModExp2(c.get(), 4, zero.data(), out.data(), nullptr, nullptr));
    EXPECT_EQ(1, z_isOne(c->ke, out.data()));
    out.assign(c->ke, 9);
    ASSERT_EQ(RC_SUCCESS, rsa_ModExpWord(c.get(), 3, a.data(), 0, out.data(), nullptr));
    EXPECT_EQ(1, z_isOne(c->ke, out.data()));
}

TEST(ModArith, InversesAgainstOpenSsl) {
    std::mt19937 rng(47);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    for (int round = 0; round < 200; ++round) {
        uint32_t bits = st_bits[rng() % std::size(st_bits)];
        bool odd = round % 2;
        Words m = randomModulus(rng, bits, odd);
        if (!odd && round % 6 == 0) m[0] &= ~0xFFu;  // several factors of two
        Bn M = toBn(m);
        ModCtx c = make(m, false);
        uint32_t n = 1 + rng() % (c->ke + 1);
        Words a = randomWords(rng, n);
        if (!odd) a[0] |= 1;
        Words out(c->ke);
        uint32_t rc = rsa_ModInverse(c.get(), n, a.data(), out.data(), nullptr, nullptr);
        if (BN_mod_inverse(r.get(), toBn(a).get(), M.get(), bnCtx.get())) {
            ASSERT_EQ(RC_SUCCESS, rc) << hex(a) << " mod " << hex(m);
            EXPECT_EQ(hex(r.get()), hex(out));
        } else {
            ERR_clear_error();
            EXPECT_EQ(RC_MODULUS_EVEN, rc);
            EXPECT_EQ(1, z_isZero(c->ke, out.data()));
        }

        // 65537, for odd and even moduli
        Bn e = newBn();
        BN_set_word(e.get(), 65537);
        rc = rsa_InverseOf65537(c.get(), out.data(), nullptr);
        if (BN_mod_inverse(r.get(), e.get(), M.get(), bnCtx.get())) {
            ASSERT_EQ(RC_SUCCESS, rc);
            EXPECT_EQ(hex(r.get()), hex(out));
            Words e65537 = {65537};
            Words viaGeneral(c->ke);
            ASSERT_EQ(RC_SUCCESS, rsa_ModInverse(c.get(), 1, e65537.data(), viaGeneral.data(), nullptr, nullptr));
            EXPECT_EQ(out, viaGeneral);
        } else {
            ERR_clear_error();
            EXPECT_EQ(RC_MODULUS_EVEN, rc);
        }
    }
}

TEST(ModArith, InverseEdgeCases) {
    // zero, and an even value modulo an even modulus, have no inverse
    std::mt19937 rng(2);
    Words m = randomModulus(rng, 256, false);
    ModCtx c = make(m, false);
    Words zero = {0}, even = {4}, out(c->ke);
    EXPECT_EQ(RC_MODULUS_EVEN, rsa_ModInverse(c.get(), 1, zero.data(), out.data(), nullptr, nullptr));
    EXPECT_EQ(RC_MODULUS_EVEN, rsa_ModInverse(c.get(), 1, even.data(), out.data(), nullptr, nullptr));

    // a modulus that 65537 divides has no inverse of 65537
    Words multiple(8, 0);
    Words factor = randomWords(rng, 7, false);
    z_multByWord(factor.data(), 65537, multiple.data(), 7);
    ModCtx d = make(multiple, false);
    EXPECT_EQ(RC_MODULUS_EVEN, rsa_InverseOf65537(d.get(), out.data(), nullptr));
}

TEST(ModArith, GcdResidueAndMinusOne) {
    uint32_t twelve[] = {12}, eighteen[] = {18}, out[2];
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, rsa_Gcd(1, twelve, 1, eighteen, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(RC_SUCCESS, rsa_Gcd(1, twelve, 1, eighteen, 1, out, nullptr, nullptr));
    EXPECT_EQ(6u, out[0]);
    uint32_t a35[] = {35}, a64[] = {64};
    EXPECT_EQ(RC_SUCCESS, rsa_Gcd(1, a35, 1, a64, 0, nullptr, nullptr, nullptr));

    std::mt19937 rng(53);
    BnCtx bnCtx(BN_CTX_new());
    Bn r = newBn();
    for (int round = 0; round < 300; ++round) {
        uint32_t na = 1 + rng() % 64, nb = 1 + rng() % 64;
        Words common = randomWords(rng, 1 + rng() % 3, false);
        Bn C = toBn(common), A = toBn(randomWords(rng, na)), B = toBn(randomWords(rng, nb));
        if (round % 2) {
            BN_mul(A.get(), A.get(), C.get(), bnCtx.get());
            BN_mul(B.get(), B.get(), C.get(), bnCtx.get());
        }
        if (round % 7 == 0) BN_zero(A.get());
        Words a = toWords(A.get(), na + 3), b = toWords(B.get(), nb + 3);
        Words g(70);
        ASSERT_EQ(RC_SUCCESS, rsa_Gcd(uint32_t(a.size()), a.data(), uint32_t(b.size()), b.data(), uint32_t(g.size()),
                                      g.data(), nullptr, nullptr));
        BN_gcd(r.get(), A.get(), B.get(), bnCtx.get());
        EXPECT_EQ(hex(r.get()), hex(g));
        uint32_t rc = rsa_Gcd(uint32_t(a.size()), a.data(), uint32_t(b.size()), b.data(), 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(BN_is_one(r.get()) || BN_is_zero(r.get()) ? RC_SUCCESS : RC_OUTPUT_TOO_SMALL, rc);

        uint32_t d = round % 3 == 0 ? 3 : round % 3 == 1 ? 65521 : (rng() | 1);
        uint32_t residueOut = 0;
        rsa_ResidueByWord(uint32_t(a.size()), a.data(), d, &residueOut, nullptr);
        EXPECT_EQ(BN_mod_word(A.get(), d), residueOut);
    }

    Words m = {7, 0, 9}, y = {6, 0, 9};
    EXPECT_EQ(1, rsa_IsMinusOne(3, y.data(), m.data()));
    EXPECT_EQ((Words{6, 0, 9}), y);
    y = {5, 0, 9};
    EXPECT_EQ(0, rsa_IsMinusOne(3, y.data(), m.data()));
}

// A platform override replaces the operation; the creation hook can refuse a context.
uint32_t st_overrideCalls = 0;

TEST(ModArith, PlatformOverrides) {
    _kc_GlobalCtx g = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxCreateDefault(&g));
    std::mt19937 rng(3);
    Words m = randomModulus(rng, 256, true);
    hu_ModArithOverrides hooks{};
    hooks.ctxCreated = [](rsa_ModCtx*, _kc_GlobalCtx) -> uint32_t { return 0xE777; };
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxSetModArithPtrs(g, &hooks));
    rsa_ModCtx* c = nullptr;
    EXPECT_EQ(0xE777u, rsa_MontCtxCreate(256, m.data(), &c, g));
    EXPECT_EQ(nullptr, c);

    hooks = {};
    hooks.modExp = [](const rsa_ModCtx* ctx, uint32_t, const uint32_t*, uint32_t, const uint32_t*, uint32_t* out,
                      _kc_YieldCtx, _kc_GlobalCtx) -> uint32_t {
        ++st_overrideCalls;
        z_setToOne(ctx->ke, out);
        return RC_SUCCESS;
    };
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxSetModArithPtrs(g, &hooks));
    ASSERT_EQ(RC_SUCCESS, rsa_MontCtxCreate(256, m.data(), &c, g));
    Words a = {3}, e = {5, 5}, out(c->ke);
    EXPECT_EQ(RC_SUCCESS, rsa_ModExpDispatch(c, 1, a.data(), 2, e.data(), out.data(), nullptr, g));
    EXPECT_EQ(1u, st_overrideCalls);
    EXPECT_EQ(1, z_isOne(c->ke, out.data()));
    rsa_ModCtxDestroy(&c, g);
    hu_GlobalCtxDestroy(&g);
}

}  // namespace
