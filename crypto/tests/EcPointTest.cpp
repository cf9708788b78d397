#include "crypto/tests/EcOracle.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class EcPointTest : public ::testing::Test {
protected:
    EcOracle o;
    std::mt19937 rng{118};
    const Affine infinity{Words(5, 0), Words(5, 0)};

    Affine G() const { return {Words(SECP160R1_G, SECP160R1_G + 5), Words(SECP160R1_G + 5, SECP160R1_G + 10)}; }

    Affine canonical(eca_Point* P) const {
        o.field()->FinalRed(o.field(), P->x);
        o.field()->FinalRed(o.field(), P->y);
        return EcOracle::of(P);
    }

    eca_JacPoint jac(const Affine& a, bool atInfinity = false) const {
        eca_JacPoint J{};
        for (int i = 0; i < 5; ++i) {
            J.x[i] = a.first[i];
            J.y[i] = a.second[i];
        }
        if (!atInfinity) J.z[0] = 1;
        return J;
    }

    Affine affine(const eca_JacPoint& J) {
        eca_Point* R = o.newPoint(infinity);
        eca_toAffine(o.curve(), &J, R);
        return EcOracle::of(R);
    }
};

TEST_F(EcPointTest, ConstantsAreOpenSslsSecp160r1) {
    Bn p = newBn(), a = newBn(), b = newBn();
    ASSERT_TRUE(EC_GROUP_get_curve(o.group(), p.get(), a.get(), b.get(), o.bn()));
    EXPECT_EQ(hex(p.get()), hex(Words(SECP160R1_P, SECP160R1_P + 5)));
    EXPECT_EQ(hex(a.get()), hex(Words(SECP160R1_A, SECP160R1_A + 5)));
    EXPECT_EQ(hex(b.get()), hex(Words(SECP160R1_B, SECP160R1_B + 5)));
    EXPECT_EQ(hex(EC_GROUP_get0_order(o.group())), hex(Words(SECP160R1_N, SECP160R1_N + 6)));
    EXPECT_EQ(G(), o.affine(EC_GROUP_get0_generator(o.group())));
    EXPECT_EQ(toHex(SECP160R1_SEED, 20), toHex(EC_GROUP_get0_seed(o.group()), EC_GROUP_get_seed_len(o.group())));
}

TEST_F(EcPointTest, AffineAdditionCases) {
    const eca_CurveCtx* c = o.curve();
    Affine g2 = o.mulG({2, 0, 0, 0, 0, 0}), g3 = o.mulG({3, 0, 0, 0, 0, 0});
    eca_Point* P = o.newPoint(G());
    eca_Point* Q = o.newPoint(g2);
    eca_Point* R = o.newPoint(infinity);
    ASSERT_EQ(0u, c->add(c, P, Q, R));
    EXPECT_EQ(g3, canonical(R));
    ASSERT_EQ(0u, c->add(c, P, P, R));
    EXPECT_EQ(g2, canonical(R));
    eca_Point* negP = o.newPoint(infinity);
    c->negate(c, P, negP);
    ASSERT_EQ(0u, c->add(c, P, negP, R));
    EXPECT_EQ(infinity, canonical(R));
    eca_Point* inf = o.newPoint(infinity);
    ASSERT_EQ(0u, c->add(c, P, inf, R));
    EXPECT_EQ(G(), canonical(R));
    ASSERT_EQ(0u, c->add(c, inf, P, R));
    EXPECT_EQ(G(), canonical(R));
    // Result in place of an operand.
    ASSERT_EQ(0u, c->add(c, Q, P, Q));
    EXPECT_EQ(g3, canonical(Q));
}

TEST_F(EcPointTest, DoublingAPointWithYZero) {
    // secp160r1 has no point of order 2; the formula's special case is checked on a bare (x, 0).
    eca_Point* P = o.newPoint({Words{5, 0, 0, 0, 0}, Words(5, 0)});
    eca_Point* R = o.newPoint(G());
    eca_fpDouble(o.curve(), P, R);
    EXPECT_EQ(infinity, canonical(R));
}

TEST_F(EcPointTest, InfinityTest) {
    eca_Point* inf = o.newPoint(infinity);
    EXPECT_EQ(1, o.curve()->isPointAtInfinity(o.curve(), inf));
    eca_Point* zeroX = o.newPoint({Words(5, 0), Words{7, 0, 0, 0, 0}});
    EXPECT_EQ(0, o.curve()->isPointAtInfinity(o.curve(), zeroX));
    // x equal to p counts as 0 and is left canonical
    eca_Point* pX = o.newPoint({Words(SECP160R1_P, SECP160R1_P + 5), Words(5, 0)});
    EXPECT_EQ(1, o.curve()->isPointAtInfinity(o.curve(), pX));
    EXPECT_EQ(Words(5, 0), Words(pX->x, pX->x + 5));
}

TEST_F(EcPointTest, JacobianOperations) {
    const eca_CurveCtx* c = o.curve();
    for (int round = 0; round < 10; ++round) {
        Words k1 = o.randomScalar(rng), k2 = o.randomScalar(rng);
        Affine A = o.mulG(k1), B = o.mulG(k2);
        EcPoint a = o.point(A), b = o.point(B);
        EcPoint sum(EC_POINT_new(o.group())), twice(EC_POINT_new(o.group()));
        EC_POINT_add(o.group(), sum.get(), a.get(), b.get(), o.bn());
        EC_POINT_dbl(o.group(), twice.get(), a.get(), o.bn());
        // B in Jacobian form with a z other than 1: (x z^2, y z^3, z)
        eca_JacPoint JB = jac(B);
        const fp_FieldCtx* f = o.field();
        uint32_t z[5] = {uint32_t(rng()), 1, 2, 3, 4}, z2[5], z3[5];
        f->Sqr(f, z, z2);
        f->Mul(f, z2, z, z3);
        f->Mul(f, JB.x, z2, JB.x);
        f->Mul(f, JB.y, z3, JB.y);
        f->Copy(f, z, JB.z);
        eca_JacPoint JA = jac(A), R{};
        eca_JacPoint twiceB{};
        c->doubleJacobian(c, &JB, &twiceB);
        EcPoint bb(EC_POINT_new(o.group()));
        EC_POINT_dbl(o.group(), bb.get(), b.get(), o.bn());
        EXPECT_EQ(o.affine(bb.get()), affine(twiceB));
        eca_fpAddMixed(c, &JA, &JB, &R);
        EXPECT_EQ(o.affine(sum.get()), affine(R));
        eca_fpAddJacobianFull(c, &JB, &JA, &R);
        EXPECT_EQ(o.affine(sum.get()), affine(R));
        eca_fpAddJacobianFull(c, &JA, &JB, &R);
        EXPECT_EQ(o.affine(sum.get()), affine(R));
        // in place
        eca_JacPoint Q = JB;
        eca_fpAddMixed(c, &JA, &Q, &Q);
        EXPECT_EQ(o.affine(sum.get()), affine(Q));
        Q = JA;
        c->doubleJacobian(c, &Q, &Q);
        EXPECT_EQ(o.affine(twice.get()), affine(Q));
    }
}

TEST_F(EcPointTest, JacobianSpecialCases) {
    const eca_CurveCtx* c = o.curve();
    Affine A = o.mulG({12345, 0, 0, 0, 0, 0});
    eca_JacPoint JA = jac(A), inf = jac(A, true), R{};
    R.z[0] = 9;
    c->doubleJacobian(c, &inf, &R);
    EXPECT_EQ(Words(18, 0), Words(R.z, R.z + 18));
    eca_fpAddMixed(c, &JA, &inf, &R);
    EXPECT_EQ(A, affine(R));
    EXPECT_EQ(1u, R.z[0]);
    eca_fpAddMixed(c, &JA, &JA, &R);
    EXPECT_EQ(o.mulG({24690, 0, 0, 0, 0, 0}), affine(R));
    eca_JacPoint negA = JA;
    o.field()->Neg(o.field(), JA.y, negA.y);
    eca_fpAddMixed(c, &negA, &JA, &R);
    EXPECT_EQ(1, o.field()->IsZero(o.field(), R.z));
    eca_fpAddJacobianFull(c, &JA, &negA, &R);
    EXPECT_EQ(1, o.field()->IsZero(o.field(), R.z));
    eca_fpAddJacobianFull(c, &inf, &JA, &R);
    EXPECT_EQ(A, affine(R));
    eca_fpAddJacobianFull(c, &JA, &JA, &R);
    EXPECT_EQ(o.mulG({24690, 0, 0, 0, 0, 0}), affine(R));
}

TEST_F(EcPointTest, CurveDestroyTwice) {
    eca_CurveCtx* c = nullptr;
    ASSERT_EQ(0u, eca_fpCurveCreate(o.field(), o.order(), SECP160R1_A, SECP160R1_B, SECP160R1_G, SECP160R1_CF, nullptr,
                                    7, SECP160R1_OID, SECP160R1_SEED, &c, o.g()));
    EXPECT_EQ(0u, eca_fpCurveDestroy(&c, o.g()));
    EXPECT_EQ(nullptr, c);
    EXPECT_EQ(RC_PARAMS_MISSING, eca_fpCurveDestroy(&c, o.g()));
    EXPECT_EQ(RC_PARAMS_OUT_MISSING, eca_fpCurveDestroy(nullptr, o.g()));
}

}  // namespace
}  // namespace pav::crypto::test
