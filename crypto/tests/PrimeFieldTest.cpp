#include "crypto/provider/PrimeField.h"
#include "crypto/provider/eccResultCodes.h"
#include "crypto/tests/EcOracle.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class PrimeFieldTest : public ::testing::Test {
protected:
    EcOracle o{false};
    const fp_FieldCtx* P = o.field();
    const fp_FieldCtx* N = o.order();
    std::mt19937 rng{160};

    Words canonical(const fp_FieldCtx* f, Words w) const {
        f->FinalRed(f, w.data());
        return w;
    }

    // Value of w modulo the field's modulus, by OpenSSL.
    Words reduce(const fp_FieldCtx* f, const BIGNUM* v) const {
        Bn m = toBn(f->modulus, size_t(f->words)), r = newBn();
        BN_nnmod(r.get(), v, m.get(), o.bn());
        return toWords(r.get(), size_t(f->words));
    }
};

TEST_F(PrimeFieldTest, ModulusIsZeroAndIsZeroReducesInPlace) {
    Words p(SECP160R1_P, SECP160R1_P + 5);
    EXPECT_EQ(1, P->IsZero(P, p.data()));
    EXPECT_EQ(Words(5, 0), p);
    Words n(SECP160R1_N, SECP160R1_N + 6);
    EXPECT_EQ(1, N->IsZero(N, n.data()));
    EXPECT_EQ(Words(6, 0), n);
}

TEST_F(PrimeFieldTest, AddSubWrapAround) {
    Words pm1(SECP160R1_P, SECP160R1_P + 5), one = {1, 0, 0, 0, 0}, two = {2, 0, 0, 0, 0}, r(5);
    pm1[0] -= 1;
    P->Add(P, pm1.data(), one.data(), r.data());
    EXPECT_EQ(Words(5, 0), canonical(P, r));
    P->Sub(P, one.data(), two.data(), r.data());
    EXPECT_EQ(pm1, canonical(P, r));
    Words ones(5, 0xFFFFFFFF);
    P->Add(P, ones.data(), ones.data(), r.data());
    Bn sum = newBn();
    BN_add(sum.get(), toBn(ones).get(), toBn(ones).get());
    EXPECT_EQ(reduce(P, sum.get()), canonical(P, r));
}

TEST_F(PrimeFieldTest, SquareOfMinusOneIsOne) {
    Words pm1(SECP160R1_P, SECP160R1_P + 5), r(5);
    pm1[0] -= 1;
    P->Sqr(P, pm1.data(), r.data());
    EXPECT_EQ(1, P->IsUnity(P, r.data()));
}

TEST_F(PrimeFieldTest, IsEqualAcrossRepresentations) {
    Words a = {5, 0, 0, 0, 0}, b(SECP160R1_P, SECP160R1_P + 5);
    b[0] += 5;  // p + 5 still fits below 2^160
    EXPECT_EQ(1, P->IsEqual(P, a.data(), b.data()));
    EXPECT_EQ(Words({5, 0, 0, 0, 0}), a);
}

// Random lazy operands against OpenSSL, in both contexts.
TEST_F(PrimeFieldTest, ArithmeticAgreesWithOpenSsl) {
    for (const fp_FieldCtx* f : {P, N}) {
        const size_t n = size_t(f->words);
        for (int round = 0; round < 300; ++round) {
            Words a = randomWords(rng, n), b = randomWords(rng, n), r(n);
            Bn A = toBn(a), B = toBn(b), t = newBn();
            f->Add(f, a.data(), b.data(), r.data());
            BN_add(t.get(), A.get(), B.get());
            ASSERT_EQ(reduce(f, t.get()), canonical(f, r)) << "add " << hex(a) << " " << hex(b);
            f->Sub(f, a.data(), b.data(), r.data());
            BN_sub(t.get(), A.get(), B.get());
            ASSERT_EQ(reduce(f, t.get()), canonical(f, r)) << "sub " << hex(a) << " " << hex(b);
            f->Mul(f, a.data(), b.data(), r.data());
            BN_mul(t.get(), A.get(), B.get(), o.bn());
            ASSERT_EQ(reduce(f, t.get()), canonical(f, r)) << "mul " << hex(a) << " " << hex(b);
            Words c = canonical(f, a);
            if (f->IsZero(f, c.data())) continue;
            ASSERT_EQ(0u, f->Inv(f, a.data(), r.data()));
            Bn inv(BN_mod_inverse(nullptr, A.get(), toBn(f->modulus, n).get(), o.bn()));
            ASSERT_EQ(toWords(inv.get(), n), canonical(f, r)) << "inv " << hex(a);
            if (f == P) {
                P->Sqr(P, a.data(), r.data());
                BN_sqr(t.get(), A.get(), o.bn());
                ASSERT_EQ(reduce(f, t.get()), canonical(f, r)) << "sqr " << hex(a);
                P->Scl(P, a.data(), b[0], r.data());
                BN_copy(t.get(), A.get());
                BN_mul_word(t.get(), b[0]);
                ASSERT_EQ(reduce(f, t.get()), canonical(f, r)) << "scl " << hex(a);
                P->Neg(P, a.data(), r.data());
                BN_zero(t.get());
                BN_sub(t.get(), t.get(), A.get());
                ASSERT_EQ(reduce(f, t.get()), canonical(f, r)) << "neg " << hex(a);
            }
        }
    }
}

TEST_F(PrimeFieldTest, SizeReductionOfExtremeValues) {
    for (const fp_FieldCtx* f : {P, N}) {
        const size_t n = size_t(f->words);
        for (Words t : {Words(2 * n, 0xFFFFFFFF), Words(2 * n, 0), Words(2 * n, 1)}) {
            Words r(n);
            Bn v = toBn(t);
            Words expected = reduce(f, v.get());
            f->SizeRed(f, t.data(), r.data());
            EXPECT_EQ(expected, canonical(f, r));
        }
    }
}

TEST_F(PrimeFieldTest, WordReductionFoldsTheOverflowWord) {
    for (const fp_FieldCtx* f : {P, N}) {
        const size_t n = size_t(f->words);
        for (int round = 0; round < 50; ++round) {
            Words t = randomWords(rng, n + 1);
            Bn v = toBn(t);
            Words expected = reduce(f, v.get());
            if (f == P)
                fp_WordRed160a(f, t.data());
            else
                fp_WordRedGen(f, t.data());
            t.resize(n);
            ASSERT_EQ(expected, canonical(f, t));
        }
    }
}

TEST_F(PrimeFieldTest, SquareRoot) {
    Words four = {4, 0, 0, 0, 0}, r(5), sq(5);
    ASSERT_EQ(0u, P->SqrRoot(P, four.data(), r.data(), nullptr));
    P->Sqr(P, r.data(), sq.data());
    EXPECT_EQ(four, canonical(P, sq));
    Words pm1(SECP160R1_P, SECP160R1_P + 5);
    pm1[0] -= 1;
    EXPECT_EQ(RC_NO_SQUARE_ROOT, P->SqrRoot(P, pm1.data(), r.data(), nullptr));
    for (int round = 0; round < 20; ++round) {
        Words a = randomWords(rng, 5, false);
        P->Sqr(P, a.data(), sq.data());
        ASSERT_EQ(0u, P->SqrRoot(P, sq.data(), r.data(), nullptr));
        Words back(5);
        P->Sqr(P, r.data(), back.data());
        ASSERT_EQ(1, P->IsEqual(P, back.data(), sq.data()));
    }
}

TEST_F(PrimeFieldTest, InverseOfZeroAndOne) {
    for (const fp_FieldCtx* f : {P, N}) {
        const size_t n = size_t(f->words);
        Words zero(n, 0), one(n, 0), r(n, 0xAB);
        one[0] = 1;
        EXPECT_EQ(RC_NOT_INVERTIBLE, f->Inv(f, zero.data(), r.data()));
        EXPECT_EQ(Words(n, 0xAB), r);
        Words m(f->modulus, f->modulus + n);
        EXPECT_EQ(RC_NOT_INVERTIBLE, f->Inv(f, m.data(), r.data()));
        ASSERT_EQ(0u, f->Inv(f, one.data(), r.data()));
        EXPECT_EQ(one, canonical(f, r));
    }
}

TEST_F(PrimeFieldTest, ConvertToOctets) {
    Words a = {0x01020304, 0, 0, 0, 0};
    uint32_t len = 0;
    EXPECT_EQ(0u, P->ConvertToOS(P, a.data(), 1, &len, nullptr));
    EXPECT_EQ(20u, len);
    EXPECT_EQ(0u, N->ConvertToOS(N, a.data(), 1, &len, nullptr));
    EXPECT_EQ(24u, len);
    uint8_t out[32];
    len = 20;
    Words a6 = {0x01020304, 0, 0, 0, 0, 0};
    EXPECT_EQ(RC_VALUE_TOO_LONG, N->ConvertToOS(N, a6.data(), 1, &len, out));
    EXPECT_EQ(0u, P->ConvertToOS(P, a.data(), 1, &len, out));
    len = 32;
    EXPECT_EQ(0u, P->ConvertToOS(P, a.data(), 1, &len, out));
    EXPECT_EQ(32u, len);
    EXPECT_EQ("0000000000000000000000000000000000000000000000000000000001020304", toHex(out, 32));
    len = 32;
    EXPECT_EQ(0u, P->ConvertToOS(P, a.data(), 0, &len, out));
    EXPECT_EQ("01020304", toHex(out, len));
    EXPECT_EQ(RC_NOTHING_REQUESTED, P->ConvertToOS(P, nullptr, 0, &len, out));
    EXPECT_EQ(RC_OUTPUT_LENGTH_MISSING, P->ConvertToOS(P, a.data(), 0, nullptr, out));
}

}  // namespace
}  // namespace pav::crypto::test
