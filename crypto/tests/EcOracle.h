// OpenSSL's secp160r1 as the oracle of the curve arithmetic, beside our own curve context.
#ifndef PAV_CRYPTO_TESTS_ECORACLE_H
#define PAV_CRYPTO_TESTS_ECORACLE_H

#include "crypto/provider/EcScalarMult.h"
#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Secp160r1.h"
#include "crypto/tests/BnOracle.h"
#include "crypto/tests/Bytes.h"
#include "crypto/tests/GlobalCtxGuard.h"

#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include <gtest/gtest.h>

#include <utility>

namespace pav::crypto::test {

struct EcGroupFree {
    void operator()(EC_GROUP* g) const { EC_GROUP_free(g); }
};
struct EcPointFree {
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
};
using EcGroup = std::unique_ptr<EC_GROUP, EcGroupFree>;
using EcPoint = std::unique_ptr<EC_POINT, EcPointFree>;

// Affine coordinates as 5-word arrays; (0, 0) for the point at infinity.
using Affine = std::pair<Words, Words>;

class EcOracle {
public:
    explicit EcOracle(bool withTableOfG = true)
        : m_group(EC_GROUP_new_by_curve_name(NID_secp160r1)), m_bn(BN_CTX_new()) {
        EXPECT_EQ(0u, ecc_Secp160r1CurveCreate(withTableOfG ? SECP160R1_COMB_G : nullptr, &m_curve, m_g.get()));
    }
    ~EcOracle() {
        m_points.clear();
        ecc_CurveFree(&m_curve, m_g.get());
    }
    EcOracle(const EcOracle&) = delete;
    EcOracle& operator=(const EcOracle&) = delete;

    const eca_CurveCtx* curve() const { return m_curve; }
    const fp_FieldCtx* field() const { return m_curve->field; }
    const fp_FieldCtx* order() const { return m_curve->orderField; }
    _kc_GlobalCtx g() const { return m_g.get(); }
    EC_GROUP* group() const { return m_group.get(); }
    BN_CTX* bn() const { return m_bn.get(); }

    Bn p() const { return toBn(SECP160R1_P, 5); }
    Bn n() const { return toBn(SECP160R1_N, 6); }

    Affine affine(const EC_POINT* P) const {
        if (EC_POINT_is_at_infinity(group(), P)) return {Words(5, 0), Words(5, 0)};
        Bn x = newBn(), y = newBn();
        EC_POINT_get_affine_coordinates(group(), P, x.get(), y.get(), bn());
        return {toWords(x.get(), 5), toWords(y.get(), 5)};
    }

    EcPoint point(const Affine& a) const {
        EcPoint P(EC_POINT_new(group()));
        EC_POINT_set_affine_coordinates(group(), P.get(), toBn(a.first).get(), toBn(a.second).get(), bn());
        return P;
    }

    // k P (P null: k G) by OpenSSL; k of any length.
    Affine mul(const Words& k, const EC_POINT* P = nullptr) const {
        EcPoint R(EC_POINT_new(group()));
        Bn kb = toBn(k);
        if (P)
            EC_POINT_mul(group(), R.get(), nullptr, P, kb.get(), bn());
        else
            EC_POINT_mul(group(), R.get(), kb.get(), nullptr, nullptr, bn());
        return affine(R.get());
    }

    Affine mulG(const Words& k) const { return mul(k); }

    static Affine of(const eca_Point* P) { return {Words(P->x, P->x + 5), Words(P->y, P->y + 5)}; }

    // A point object of our own, freed with the oracle.
    eca_Point* newPoint(const Affine& a) {
        eca_Point* P = nullptr;
        EXPECT_EQ(0u, ecc_PointNew(m_curve, &P, g()));
        for (int i = 0; i < 5; ++i) {
            P->x[i] = a.first[i];
            P->y[i] = a.second[i];
        }
        m_points.emplace_back(P, PointFree{this});
        return P;
    }

    // A random scalar below n (6 words).
    Words randomScalar(std::mt19937& rng) const {
        Bn k = newBn();
        Bn r = toBn(randomWords(rng, 6));
        BN_mod(k.get(), r.get(), n().get(), bn());
        return toWords(k.get(), 6);
    }

private:
    struct PointFree {
        EcOracle* owner;
        void operator()(eca_Point* P) const { ecc_PointFree(owner->m_curve, &P, owner->g()); }
    };

    GlobalCtxGuard m_g;
    EcGroup m_group;
    BnCtx m_bn;
    eca_CurveCtx* m_curve = nullptr;
    std::vector<std::unique_ptr<eca_Point, PointFree>> m_points;
};

}  // namespace pav::crypto::test

#endif
