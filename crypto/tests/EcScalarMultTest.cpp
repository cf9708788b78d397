#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "crypto/tests/EcOracle.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class EcScalarMultTest : public ::testing::Test {
protected:
    EcOracle o;
    std::mt19937 rng{119};
    const Affine infinity{Words(5, 0), Words(5, 0)};

    Words nPlus(int64_t delta) const {
        Bn k = o.n();
        if (delta >= 0)
            BN_add_word(k.get(), static_cast<BN_ULONG>(delta));
        else
            BN_sub_word(k.get(), static_cast<BN_ULONG>(-delta));
        return toWords(k.get(), 6);
    }

    // Scalars every method must get right, then random ones.
    std::vector<Words> scalars(int randomCount) {
        std::vector<Words> ks = {Words(6, 0),
                                 Words{1, 0, 0, 0, 0, 0},
                                 Words{2, 0, 0, 0, 0, 0},
                                 Words{3, 0, 0, 0, 0, 0},
                                 nPlus(-1),
                                 nPlus(-2),
                                 nPlus(0),
                                 nPlus(1),
                                 Words{0, 0, 0, 0, 0, 1},
                                 Words{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}};
        for (int i = 0; i < randomCount; ++i) ks.push_back(i % 2 ? o.randomScalar(rng) : randomWords(rng, 6));
        for (auto& k : ks) k[5] &= 1;  // the comb ignores bits at or above 161; covered separately
        return ks;
    }

    // A public point with its own type-2 comb table, as key expansion builds it.
    eca_Point* expanded(const Affine& a) {
        eca_Point* P = o.newPoint(a);
        uint32_t size = 0;
        EXPECT_EQ(0u, o.curve()->combTableSize(o.curve(), 2, &size));
        P->combTable = static_cast<uint32_t*>(husw_MemAllocZero(size, o.g()));
        P->ownsTable = 1;
        EXPECT_EQ(0u, o.curve()->combTableCreate(o.curve(), 2, P, o.g()));
        P->multiply = eca_fpCombMult;
        return P;
    }

    static uint32_t expectedCode(const Affine& a) { return a.first == Words(5, 0) ? RC_POINT_AT_INFINITY : 0; }
};

TEST_F(EcScalarMultTest, StoredTableOfGIsReproduced) {
    uint32_t size = 0;
    ASSERT_EQ(0u, eca_combTableSize(o.curve(), 2, &size));
    ASSERT_EQ(20164u, size);
    ASSERT_EQ(sizeof(SECP160R1_COMB_G), size);
    eca_Point* P = o.newPoint(EcOracle::of(o.curve()->basePoint));
    P->combTable = static_cast<uint32_t*>(husw_MemAllocZero(size, o.g()));
    P->ownsTable = 1;
    ASSERT_EQ(0u, eca_combTableCreate(o.curve(), 2, P, o.g()));
    EXPECT_EQ(0, memcmp(SECP160R1_COMB_G, P->combTable, size));
}

TEST_F(EcScalarMultTest, StoredTableEntriesAreTheCombMultiples) {
    // Entry (j, u) = sum over set bits i of u of 2^(27 i + 4 j) G.
    const uint32_t* t = SECP160R1_COMB_G;
    EXPECT_EQ(2u, t[0]);
    for (uint32_t j = 0; j < 8; ++j) {
        for (uint32_t u : {1u, 2u, 5u, 32u, 63u}) {
            Bn k = newBn();
            BN_zero(k.get());
            for (uint32_t i = 0; i < 6; ++i)
                if (u & (1u << i)) BN_set_bit(k.get(), int(27 * i + 4 * j));
            const uint32_t* e = t + 1 + (j * 63 + u - 1) * 10;
            EXPECT_EQ(o.mulG(toWords(k.get(), 6)), (Affine{Words(e, e + 5), Words(e + 5, e + 10)}))
                << "block " << j << " entry " << u;
        }
    }
}

TEST_F(EcScalarMultTest, TableSizes) {
    uint32_t size = 1;
    EXPECT_EQ(0u, eca_combTableSize(o.curve(), 1, &size));
    EXPECT_EQ(4u + 168 * 5, size);
    EXPECT_EQ(0u, eca_combTableSize(o.curve(), 3, &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(RC_PARAMS_MISSING, eca_combTableSize(nullptr, 2, &size));
    eca_Point* P = o.newPoint(infinity);
    EXPECT_EQ(0u, eca_combTableCreate(o.curve(), 2, P, o.g()));  // no block: nothing to do
    EXPECT_EQ(RC_PARAMS_MISSING, eca_combTableCreate(o.curve(), 2, nullptr, o.g()));
    EXPECT_EQ(RC_PARAMS_MISSING, eca_combTableDestroy(nullptr, P, o.g()));
}

TEST_F(EcScalarMultTest, GeneratorMultiplesAgreeWithOpenSsl) {
    const eca_CurveCtx* c = o.curve();
    eca_Point* G = c->basePoint;
    eca_Point* plainG = o.newPoint(EcOracle::of(G));
    eca_Point* R = o.newPoint(infinity);
    for (const Words& k : scalars(40)) {
        Affine expected = o.mulG(k);
        EXPECT_EQ(expectedCode(expected), eca_fpCombMult(c, k.data(), G, R, o.g())) << hex(k);
        EXPECT_EQ(expected, EcOracle::of(R)) << "comb " << hex(k);
        EXPECT_EQ(expectedCode(expected), eca_fpMult(c, k.data(), plainG, R, o.g())) << hex(k);
        EXPECT_EQ(expected, EcOracle::of(R)) << "naf " << hex(k);
    }
}

TEST_F(EcScalarMultTest, VariableBaseAgreesWithOpenSsl) {
    const eca_CurveCtx* c = o.curve();
    Affine base = o.mulG(o.randomScalar(rng));
    EcPoint ref = o.point(base);
    eca_Point* P = o.newPoint(base);
    eca_Point* E = expanded(base);
    eca_Point* R = o.newPoint(infinity);
    for (const Words& k : scalars(30)) {
        Affine expected = o.mul(k, ref.get());
        EXPECT_EQ(expectedCode(expected), eca_fpMult(c, k.data(), P, R, o.g()));
        EXPECT_EQ(expected, EcOracle::of(R)) << "naf " << hex(k);
        EXPECT_EQ(expectedCode(expected), eca_fpCombMult(c, k.data(), E, R, o.g()));
        EXPECT_EQ(expected, EcOracle::of(R)) << "comb " << hex(k);
    }
}

TEST_F(EcScalarMultTest, SmallMultiplesAndNegation) {
    const eca_CurveCtx* c = o.curve();
    eca_Point* G = c->basePoint;
    eca_Point* R = o.newPoint(infinity);
    Words one{1, 0, 0, 0, 0, 0};
    ASSERT_EQ(0u, eca_fpCombMult(c, one.data(), G, R, o.g()));
    EXPECT_EQ(EcOracle::of(G), EcOracle::of(R));
    Words nm1 = nPlus(-1);
    ASSERT_EQ(0u, eca_fpMult(c, nm1.data(), G, R, o.g()));
    eca_Point* negG = o.newPoint(infinity);
    c->negate(c, G, negG);
    o.field()->FinalRed(o.field(), negG->y);
    EXPECT_EQ(EcOracle::of(negG), EcOracle::of(R));
    Words n = nPlus(0);
    EXPECT_EQ(RC_POINT_AT_INFINITY, eca_fpCombMult(c, n.data(), G, R, o.g()));
    EXPECT_EQ(infinity, EcOracle::of(R));
}

TEST_F(EcScalarMultTest, CombIgnoresBitsFrom161NafDoesNot) {
    const eca_CurveCtx* c = o.curve();
    eca_Point* G = c->basePoint;
    eca_Point* plainG = o.newPoint(EcOracle::of(G));
    eca_Point* R = o.newPoint(infinity);
    Words k = o.randomScalar(rng), high = k;
    high[5] |= 0xFFFFFFFE;  // bits 161 and up
    ASSERT_EQ(0u, eca_fpCombMult(c, high.data(), G, R, o.g()));
    EXPECT_EQ(o.mulG(k), EcOracle::of(R));
    ASSERT_EQ(0u, eca_fpMult(c, high.data(), plainG, R, o.g()));
    EXPECT_EQ(o.mulG(high), EcOracle::of(R));
}

TEST_F(EcScalarMultTest, LinearCombinationsAgreeWithOpenSsl) {
    const eca_CurveCtx* c = o.curve();
    eca_Point* G = c->basePoint;
    Affine q = o.mulG(o.randomScalar(rng));
    EcPoint Qref = o.point(q);
    eca_Point* Q = o.newPoint(q);
    eca_Point* QE = expanded(q);
    eca_Point* plainG = o.newPoint(EcOracle::of(G));
    eca_Point* R = o.newPoint(infinity);
    std::vector<Words> ks = scalars(12);
    for (size_t i = 0; i < ks.size(); ++i) {
        const Words& k1 = ks[i];
        const Words& k2 = ks[(i * 7 + 3) % ks.size()];
        EcPoint sum(EC_POINT_new(o.group()));
        EC_POINT_mul(o.group(), sum.get(), toBn(k1).get(), Qref.get(), toBn(k2).get(), o.bn());
        Affine expected = o.affine(sum.get());
        for (eca_Point* P2 : {Q, QE}) {
            for (eca_Point* P1 : {G, plainG}) {
                Words x(5, 0xEE);
                EXPECT_EQ(expectedCode(expected), eca_linMultX(c, k1.data(), P1, k2.data(), P2, R, x.data(), o.g()))
                    << hex(k1) << " " << hex(k2);
                EXPECT_EQ(expected, EcOracle::of(R)) << hex(k1) << " " << hex(k2);
                EXPECT_EQ(expected.first, x);
            }
        }
        // interleaved method directly
        Words x(5);
        EXPECT_EQ(expectedCode(expected), eca_fpLinMult(c, k1.data(), plainG, k2.data(), Q, R, x.data(), o.g()));
        EXPECT_EQ(expected, EcOracle::of(R));
    }
}

TEST_F(EcScalarMultTest, LinearCombinationCancelling) {
    // k G + (n - k) G is the point at infinity.
    const eca_CurveCtx* c = o.curve();
    eca_Point* G = c->basePoint;
    eca_Point* plainG = o.newPoint(EcOracle::of(G));
    Words k = o.randomScalar(rng);
    Bn rest = o.n();
    BN_sub(rest.get(), rest.get(), toBn(k).get());
    Words k2 = toWords(rest.get(), 6), x(5);
    eca_Point* R = o.newPoint(infinity);
    EXPECT_EQ(RC_POINT_AT_INFINITY, eca_linMultX(c, k.data(), G, k2.data(), plainG, R, x.data(), o.g()));
    EXPECT_EQ(RC_POINT_AT_INFINITY, eca_linMultX(c, k.data(), G, k2.data(), G, R, x.data(), o.g()));
    EXPECT_EQ(0u, eca_fpCombLinMult(c, Words(6, 0).data(), G, Words(6, 0).data(), G, R, o.g()));
    EXPECT_EQ(infinity, EcOracle::of(R));
}

TEST_F(EcScalarMultTest, NafIsNonAdjacent) {
    for (int round = 0; round < 50; ++round) {
        Words k = randomWords(rng, 6), naf(13, 0);
        eca_nafRecode(6, k.data(), naf.data());
        Bn value = newBn(), term = newBn();
        BN_zero(value.get());
        int previous = 0, top = 0;
        for (int t = 0; t < 13 * 16; ++t) {
            uint32_t code = (naf[t / 16] >> (2 * (t % 16))) & 3;
            ASSERT_NE(2u, code);
            int d = code == 1 ? 1 : code == 3 ? -1 : 0;
            ASSERT_FALSE(d && previous) << "adjacent digits at " << t;
            previous = d;
            if (d) {
                top = d;
                BN_zero(term.get());
                BN_set_bit(term.get(), t);
                if (d > 0)
                    BN_add(value.get(), value.get(), term.get());
                else
                    BN_sub(value.get(), value.get(), term.get());
            }
        }
        EXPECT_EQ(BN_is_zero(value.get()) ? 0 : 1, top);
        EXPECT_EQ(hex(k), hex(value.get()));
    }
}

}  // namespace
}  // namespace pav::crypto::test
