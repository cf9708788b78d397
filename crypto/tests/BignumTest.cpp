// Word-array arithmetic: the listed edge cases, and random operands against OpenSSL's BN.
#include "crypto/provider/Bignum.h"
#include "crypto/tests/BnOracle.h"
#include "platform/sectk/resultCodes.h"

#include <gtest/gtest.h>

using namespace pav::crypto::test;

namespace {

// Word counts the system works with: secp160r1 fields (5, 6, 7), RSA 1024 and 2048 (32, 64), a few odd ones.
const uint32_t st_sizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 32, 33, 64};

TEST(Bignum, ElementaryEdgeCases) {
    uint32_t a3[] = {5, 0, 1}, b2[] = {7, 0};
    EXPECT_EQ(1, z_compareDiffSize(3, a3, 2, b2));
    uint32_t a3b[] = {5, 0, 0};
    EXPECT_EQ(-1, z_compareDiffSize(3, a3b, 2, b2));
    uint32_t none[] = {0, 0, 0};
    EXPECT_EQ(0, z_compareDiffSize(3, none, 0, b2));
    EXPECT_EQ(1, z_compareDiffSize(3, a3b, 0, b2));
    EXPECT_EQ(0, z_compare(0, a3, b2));

    uint32_t ones[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(1u, z_increment(3, ones));
    EXPECT_EQ(1, z_isZero(3, ones));
    EXPECT_EQ(1u, z_decrement(3, ones));
    EXPECT_EQ((Words{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), Words(ones, ones + 3));
    EXPECT_EQ(1u, z_increment(0, ones));
    EXPECT_EQ(1u, z_decrement(0, ones));
    uint32_t carry[] = {1, 0xFFFFFFFF, 7};
    EXPECT_EQ(0u, z_incrementFrom(1, 3, carry));
    EXPECT_EQ((Words{1, 0, 8}), Words(carry, carry + 3));
    EXPECT_EQ(0u, z_decrementFrom(1, 3, carry));
    EXPECT_EQ((Words{1, 0xFFFFFFFF, 7}), Words(carry, carry + 3));

    uint32_t top = 99;
    uint32_t low[] = {1, 0};
    EXPECT_EQ(1u, z_bitLength(2, low, &top));
    EXPECT_EQ(1u, top);
    uint32_t two[] = {0xFFFFFFFF, 1};
    EXPECT_EQ(33u, z_bitLength(2, two, &top));
    EXPECT_EQ(0xFFFFFFFFu, top);
    uint32_t zero[] = {0, 0};
    EXPECT_EQ(0u, z_bitLength(2, zero, &top));
    EXPECT_EQ(0u, top);

    uint32_t shifted[] = {0x80000001, 3};
    EXPECT_EQ(RC_SHIFT_ZERO, z_shiftRight(2, 0, shifted));
    EXPECT_EQ((Words{0x80000001, 3}), Words(shifted, shifted + 2));
    EXPECT_EQ(RC_SUCCESS, z_shiftRight(2, 1, shifted));
    EXPECT_EQ((Words{0xC0000000, 1}), Words(shifted, shifted + 2));
    z_shiftLeft(2, 1, shifted);
    EXPECT_EQ((Words{0x80000000, 3}), Words(shifted, shifted + 2));

    uint32_t forced[] = {0, 0xFFFFFFFF};
    z_setBitLength(2, 40, forced);
    EXPECT_EQ(0xFFu, forced[1]);
    z_setBitLength(2, 64, forced);
    EXPECT_EQ(0x800000FFu, forced[1]);

    uint32_t neg[] = {1, 0};
    z_negate(2, neg);
    EXPECT_EQ((Words{0xFFFFFFFF, 0xFFFFFFFF}), Words(neg, neg + 2));
    uint32_t one[] = {1, 0, 0};
    EXPECT_EQ(1, z_isOne(3, one));
    EXPECT_EQ(0, z_isOne(0, one));

    uint32_t hi, lo;
    z_mult32(0xFFFFFFFF, 0xFFFFFFFF, &hi, &lo);
    EXPECT_EQ(0xFFFFFFFEu, hi);
    EXPECT_EQ(1u, lo);
}

TEST(Bignum, AddBytesBigEndian) {
    const uint8_t ffff[] = {0xFF, 0xFF}, one[] = {0x01};
    uint8_t out[2];
    EXPECT_EQ(RC_SUCCESS, z_addBytesBigEndian(2, ffff, 1, one, out));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(0, out[1]);
    const uint8_t a[] = {0x01, 0xFF, 0xFE}, b[] = {0x03};
    uint8_t r[3];
    z_addBytesBigEndian(1, b, 3, a, r);
    EXPECT_EQ((std::vector<uint8_t>{0x02, 0x00, 0x01}), std::vector<uint8_t>(r, r + 3));
}

TEST(Bignum, AddSubtractCompareShiftAgainstOpenSsl) {
    std::mt19937 rng(7);
    BnCtx ctx(BN_CTX_new());
    for (int round = 0; round < 400; ++round) {
        uint32_t na = st_sizes[rng() % std::size(st_sizes)];
        uint32_t nb = 1 + rng() % na;
        Words a = randomWords(rng, na), b = randomWords(rng, nb);
        Bn A = toBn(a), B = toBn(b), R = newBn();

        Words sum(na);
        uint32_t c = z_addDiffSize(na, a.data(), nb, b.data(), sum.data());
        BN_add(R.get(), A.get(), B.get());
        Words expect = toWords(R.get(), na + 1);
        EXPECT_EQ(expect[na], c);
        EXPECT_EQ(Words(expect.begin(), expect.begin() + na), sum);

        Words diff(na);
        uint32_t borrow = z_subDiffSize(na, a.data(), nb, b.data(), diff.data());
        EXPECT_EQ(BN_cmp(A.get(), B.get()) < 0 ? 1u : 0u, borrow);
        if (!borrow) {
            BN_sub(R.get(), A.get(), B.get());
            EXPECT_EQ(toWords(R.get(), na), diff);
        }
        EXPECT_EQ(BN_cmp(A.get(), B.get()), z_compareDiffSize(na, a.data(), nb, b.data()));

        uint32_t s = 1 + rng() % 31;
        Words left = a, right = a;
        z_shiftLeft(na, s, left.data());
        z_shiftRight(na, s, right.data());
        BN_lshift(R.get(), A.get(), int(s));
        BN_mask_bits(R.get(), int(32 * na));
        EXPECT_EQ(toWords(R.get(), na), left);
        BN_rshift(R.get(), A.get(), int(s));
        EXPECT_EQ(toWords(R.get(), na), right);

        uint32_t top;
        EXPECT_EQ(uint32_t(BN_num_bits(A.get())), z_bitLength(na, a.data(), &top));
    }
}

TEST(Bignum, ProductsAgainstOpenSsl) {
    std::mt19937 rng(11);
    BnCtx ctx(BN_CTX_new());
    Bn R = newBn();
    for (int round = 0; round < 300; ++round) {
        uint32_t n = st_sizes[rng() % std::size(st_sizes)];
        Words a = randomWords(rng, n), b = randomWords(rng, n);
        Bn A = toBn(a), B = toBn(b);
        BN_mul(R.get(), A.get(), B.get(), ctx.get());
        Words full = toWords(R.get(), 2 * n);
        BN_sqr(R.get(), A.get(), ctx.get());
        Words sq = toWords(R.get(), 2 * n);

        Words out(2 * n);
        z_multSameSize(n, a.data(), b.data(), 2 * n, out.data());
        ASSERT_EQ(full, out) << "n=" << n;
        z_multSameSize(n, a.data(), b.data(), n, out.data());
        ASSERT_EQ(Words(full.begin(), full.begin() + n), Words(out.begin(), out.begin() + n));
        z_square(n, a.data(), 2 * n, out.data());
        ASSERT_EQ(sq, out);
        z_multSelect(n)(n, a.data(), b.data(), 2 * n, out.data());
        ASSERT_EQ(full, out);
        z_squareSelect(n)(n, a.data(), 2 * n, out.data());
        ASSERT_EQ(sq, out);

        if (n % 2 == 0) {
            Words u(2 * n, 0xDEADBEEF);
            z_multUnrolled(n, a.data(), b.data(), 0, u.data());
            ASSERT_EQ(full, u);
            z_squareUnrolled(n, a.data(), 0, u.data());
            ASSERT_EQ(sq, u);
            Words lowHalf(n + 1, 0xDEADBEEF);
            z_multLowUnrolled(n, a.data(), b.data(), 0, lowHalf.data());
            ASSERT_EQ(Words(full.begin(), full.begin() + n), Words(lowHalf.begin(), lowHalf.begin() + n));
            ASSERT_EQ(0xDEADBEEFu, lowHalf[n]) << "wrote past the low half";
        }

        // multiply-add by one word, and by one word into a new array
        uint32_t w = rng();
        Words acc = randomWords(rng, n + 1, false);
        Bn ACC = toBn(acc);
        BN_copy(R.get(), A.get());
        BN_mul_word(R.get(), w);
        BN_add(R.get(), R.get(), ACC.get());
        Words expect = toWords(R.get(), n + 2);
        uint32_t carryOut = z_multAddWord(n, a.data(), w, acc.data());
        EXPECT_EQ(Words(expect.begin(), expect.begin() + n + 1), acc);
        EXPECT_EQ(expect[n + 1], carryOut);
        Words byWord(n + 1);
        z_multByWord(a.data(), w, byWord.data(), n);
        BN_copy(R.get(), A.get());
        BN_mul_word(R.get(), w);
        EXPECT_EQ(toWords(R.get(), n + 1), byWord);

        // different lengths, truncated, in place
        uint32_t nb = 1 + rng() % n, nr = 1 + rng() % (n + nb);
        Words c = randomWords(rng, nb);
        BN_mul(R.get(), A.get(), toBn(c).get(), ctx.get());
        Words partial = a;
        partial.resize(std::max(n, nr));
        ASSERT_EQ(RC_SUCCESS, z_multPartial(n, partial.data(), nb, c.data(), nr, partial.data()));
        Words product = toWords(R.get(), n + nb);
        product.resize(nr);
        partial.resize(nr);
        EXPECT_EQ(product, partial);
    }
}

TEST(Bignum, HighHalfProduct) {
    std::mt19937 rng(5);
    BnCtx ctx(BN_CTX_new());
    Bn R = newBn();
    // four words: the whole product
    Words a = randomWords(rng, 4, false), b = randomWords(rng, 4, false);
    BN_mul(R.get(), toBn(a).get(), toBn(b).get(), ctx.get());
    Words high(8);
    z_multHighUnrolled(4, a.data(), b.data(), 0, high.data());
    EXPECT_EQ(toWords(R.get(), 8), high);

    // eight words of all ones: the upper half lacks the carry of the omitted columns
    Words ones(8, 0xFFFFFFFF);
    BN_mul(R.get(), toBn(ones).get(), toBn(ones).get(), ctx.get());
    Words exact = toWords(R.get(), 16);
    Words h(12);
    z_multHighUnrolled(8, ones.data(), ones.data(), 0, h.data());
    Words upper(exact.begin() + 8, exact.end());
    z_decrement(8, upper.data());
    EXPECT_EQ(upper, Words(h.begin() + 4, h.end()));

    // in general the upper part is the exact one or just below it
    for (uint32_t n : {8u, 16u, 32u, 64u}) {
        for (int round = 0; round < 20; ++round) {
            Words x = randomWords(rng, n, false), y = randomWords(rng, n, false);
            BN_mul(R.get(), toBn(x).get(), toBn(y).get(), ctx.get());
            BN_rshift(R.get(), R.get(), int(32 * n));
            Words got(n + 4);
            z_multHighUnrolled(n, x.data(), y.data(), 0, got.data());
            Bn G = toBn(Words(got.begin() + 4, got.end()));
            Bn D = newBn();
            BN_sub(D.get(), R.get(), G.get());
            EXPECT_FALSE(BN_is_negative(D.get()));
            EXPECT_LE(BN_num_bits(D.get()), 2);
        }
    }
}

TEST(Bignum, DivideExact) {
    uint32_t q[2] = {};
    uint32_t twelve[] = {12}, four[] = {4}, thirteen[] = {13}, three[] = {3}, zero[] = {0};
    EXPECT_EQ(RC_SUCCESS, z_divideExact(1, twelve, 1, four, 1, q, nullptr, nullptr));
    EXPECT_EQ(3u, q[0]);
    EXPECT_EQ(RC_INPUT_INVALID, z_divideExact(1, thirteen, 1, four, 1, q, nullptr, nullptr));
    EXPECT_EQ(3u, q[0]);
    EXPECT_EQ(RC_INPUT_INVALID, z_divideExact(1, three, 1, four, 1, q, nullptr, nullptr));
    EXPECT_EQ(0u, q[0]);
    EXPECT_EQ(RC_NOT_INVERTIBLE, z_divideExact(1, twelve, 1, zero, 1, q, nullptr, nullptr));

    std::mt19937 rng(3);
    BnCtx ctx(BN_CTX_new());
    int yields = 0;
    kc_YieldCtxS yield{KC_YIELD_TAG, &yields, [](void* arg) { ++*static_cast<int*>(arg); }};
    for (int round = 0; round < 200; ++round) {
        uint32_t nb = 1 + rng() % 16, nq = 1 + rng() % 16;
        Words b = randomWords(rng, nb, false), qq = randomWords(rng, nq, false);
        Bn B = toBn(b), Q = toBn(qq), A = newBn();
        BN_mul(A.get(), B.get(), Q.get(), ctx.get());
        Words a = toWords(A.get(), nb + nq);
        // the quotient may need one bit more than its value has
        Words got(nq + 1);
        ASSERT_EQ(RC_SUCCESS, z_divideExact(nb + nq, a.data(), nb, b.data(), nq + 1, got.data(), &yield, nullptr));
        EXPECT_EQ(hex(qq), hex(got));
        // one more makes a remainder
        z_increment(nb + nq, a.data());
        EXPECT_EQ(RC_INPUT_INVALID,
                  z_divideExact(nb + nq, a.data(), nb, b.data(), nq + 1, got.data(), nullptr, nullptr));
        if (BN_num_bits(Q.get()) > 32) {
            EXPECT_EQ(RC_OUTPUT_TOO_SMALL,
                      z_divideExact(nb + nq, a.data(), nb, b.data(), 1, got.data(), nullptr, nullptr));
        }
    }
    EXPECT_GT(yields, 0);
}

TEST(Bignum, InverseModPowerOfTwo) {
    uint32_t three[] = {3}, out[3];
    EXPECT_EQ(RC_SUCCESS, z_inverseMod2k(three, 32, nullptr, out, nullptr));
    EXPECT_EQ(0xAAAAAAABu, out[0]);
    uint32_t even[] = {4, 1};
    EXPECT_EQ(RC_MODULUS_EVEN, z_inverseMod2k(even, 64, nullptr, out, nullptr));
    EXPECT_EQ(0u, out[0]);

    std::mt19937 rng(17);
    BnCtx ctx(BN_CTX_new());
    for (int round = 0; round < 300; ++round) {
        uint32_t bits = 1 + rng() % 2048;
        uint32_t n = (bits + 31) / 32;
        Words a = randomWords(rng, n, false);
        a[0] |= 1;
        Words got(n), scratch(2 * n + 1);
        ASSERT_EQ(RC_SUCCESS, z_inverseMod2k(a.data(), bits, scratch.data(), got.data(), nullptr));
        Bn M = newBn(), R = newBn();
        BN_set_bit(M.get(), int(bits));
        Bn A = toBn(a);
        BN_nnmod(A.get(), A.get(), M.get(), ctx.get());
        ASSERT_NE(nullptr, BN_mod_inverse(R.get(), A.get(), M.get(), ctx.get()));
        EXPECT_EQ(hex(R.get()), hex(got)) << "bits=" << bits;
    }
}

TEST(Bignum, InverseModOdd) {
    uint32_t three[] = {3}, seven[] = {7}, out[1];
    EXPECT_EQ(RC_SUCCESS, z_modInverse(1, three, 1, seven, out, nullptr, nullptr, nullptr));
    EXPECT_EQ(5u, out[0]);
    uint32_t twentyOne[] = {21};
    EXPECT_EQ(RC_MODULUS_EVEN, z_modInverse(1, seven, 1, twentyOne, out, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, out[0]);
    uint32_t zero[] = {0};
    EXPECT_EQ(RC_MODULUS_EVEN, z_modInverse(1, zero, 1, seven, out, nullptr, nullptr, nullptr));

    std::mt19937 rng(23);
    BnCtx ctx(BN_CTX_new());
    for (int round = 0; round < 300; ++round) {
        uint32_t n = st_sizes[rng() % std::size(st_sizes)];
        Words m = randomWords(rng, n, false);
        m[0] |= 1;
        uint32_t na = 1 + rng() % (n + 2);
        Words a = randomWords(rng, na);
        Bn M = toBn(m), A = toBn(a), R = newBn();
        Words got(n);
        uint32_t rc = z_modInverse(na, a.data(), n, m.data(), got.data(), nullptr, nullptr, nullptr);
        if (BN_mod_inverse(R.get(), A.get(), M.get(), ctx.get())) {
            ASSERT_EQ(RC_SUCCESS, rc) << hex(a) << " mod " << hex(m);
            EXPECT_EQ(hex(R.get()), hex(got));
        } else {
            ERR_clear_error();
            EXPECT_EQ(RC_MODULUS_EVEN, rc);
        }

        // the almost inverse leaves a^-1 2^k mod m
        Words x(n);
        BN_nnmod(A.get(), A.get(), M.get(), ctx.get());
        x = toWords(A.get(), n);
        if (BN_is_zero(A.get()) || BN_is_one(M.get())) continue;
        Words work(3 * n);
        int k = z_almostInverse(n, x.data(), m.data(), work.data(), nullptr);
        if (rc == RC_SUCCESS) {
            ASSERT_GE(k, 0);
            Bn X = toBn(x), T = newBn();
            BN_set_word(T.get(), 1);
            BN_lshift(T.get(), T.get(), k);
            BN_mod_mul(T.get(), T.get(), R.get(), M.get(), ctx.get());
            EXPECT_EQ(hex(T.get()), hex(X.get()));
        } else {
            EXPECT_EQ(-1, k);
        }
    }
}

}  // namespace
