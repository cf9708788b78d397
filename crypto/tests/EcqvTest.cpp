#include "crypto/tests/EccFixture.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class EcqvTest : public EccFixture {
protected:
    std::vector<std::pair<_kc_PrivateKey, _kc_PublicKey>> m_made;

    ~EcqvTest() override {
        for (auto& k : m_made)
            ecc_KeysFree(k.first ? &k.first : nullptr, k.second ? &k.second : nullptr, ecc_params(params())->curve,
                         g());
    }

    _kc_PrivateKey keep(_kc_PrivateKey k) {
        m_made.emplace_back(k, nullptr);
        return k;
    }
    _kc_PublicKey keep(_kc_PublicKey k) {
        m_made.emplace_back(nullptr, k);
        return k;
    }
};

// The SEC 4 flow: the subject's request R_U = k_U G, the CA's k and d_CA, the certificate hash e.
TEST_F(EcqvTest, ReconstructedKeysMatch) {
    for (int round = 0; round < 3; ++round) {
        auto subject = generate();      // k_U, R_U
        auto caEphemeral = generate();  // k, k G
        auto ca = generate();           // d_CA, Q_CA
        Bytes e = randomBytes(m_random, 32);
        _kc_PublicKey PU = nullptr;
        ASSERT_EQ(RC_SUCCESS, husw_ECQVPubKeyReconstGen(params(), subject.second, caEphemeral.second, &PU, g()));
        keep(PU);
        _kc_PrivateKey r = nullptr;
        ASSERT_EQ(RC_SUCCESS, husw_ECQVPriKeyReconstGen(params(), ca.first, caEphemeral.first, 32, e.data(), &r, g()));
        keep(r);
        _kc_PrivateKey dU = nullptr;
        ASSERT_EQ(RC_SUCCESS, husw_ECQVPriKeyDerive(params(), subject.first, r, 32, e.data(), &dU, g()));
        keep(dU);
        _kc_PublicKey QU = nullptr;
        ASSERT_EQ(RC_SUCCESS, husw_ECQVPubKeyConv(params(), PU, ca.second, 32, e.data(), &QU, g()));
        keep(QU);
        // d_U G = Q_U
        auto fromD = set(privateValue(dU), {});
        EXPECT_EQ(toHex(publicValue(fromD.second)), toHex(publicValue(QU)));
        uint32_t result = 9;
        ASSERT_EQ(RC_SUCCESS,
                  husw_ECQVPriKeyValidate(params(), r, PU, subject.second, ca.second, 32, e.data(), &result, g()));
        EXPECT_EQ(1u, result);
        Bytes otherE = e;
        otherE[0] ^= 0x80;
        ASSERT_EQ(RC_SUCCESS,
                  husw_ECQVPriKeyValidate(params(), r, PU, subject.second, ca.second, 32, otherE.data(), &result, g()));
        EXPECT_EQ(0u, result);
    }
}

TEST_F(EcqvTest, ArgumentChecks) {
    auto k = generate();
    Bytes e(20, 1);
    _kc_PrivateKey out = nullptr;
    _kc_PublicKey pubOut = nullptr;
    uint32_t result = 0;
    EXPECT_EQ(RC_VALUE_OUT_MISSING, husw_ECQVPriKeyDerive(params(), k.first, k.first, 20, e.data(), nullptr, g()));
    EXPECT_EQ(RC_INPUT_TOO_SHORT, husw_ECQVPriKeyDerive(params(), k.first, k.first, 0, e.data(), &out, g()));
    EXPECT_EQ(RC_INPUT_MISSING, husw_ECQVPriKeyDerive(params(), k.first, k.first, 20, nullptr, &out, g()));
    EXPECT_EQ(RC_EPHEMERAL_PRIVATE_KEY_MISSING,
              husw_ECQVPriKeyDerive(params(), nullptr, k.first, 20, e.data(), &out, g()));
    EXPECT_EQ(RC_EPHEMERAL_PRIVATE_KEY_MISSING,
              husw_ECQVPriKeyReconstGen(params(), k.first, nullptr, 20, e.data(), &out, g()));
    EXPECT_EQ(RC_EPHEMERAL_PUBLIC_KEY_MISSING, husw_ECQVPubKeyReconstGen(params(), nullptr, k.second, &pubOut, g()));
    EXPECT_EQ(RC_PEER_STATIC_PUBLIC_KEY_MISSING,
              husw_ECQVPubKeyConv(params(), k.second, nullptr, 20, e.data(), &pubOut, g()));
    EXPECT_EQ(RC_PEER_STATIC_PUBLIC_KEY_MISSING,
              husw_ECQVPriKeyValidate(params(), k.first, k.second, k.second, nullptr, 20, e.data(), &result, g()));
    EXPECT_EQ(RC_EPHEMERAL_PUBLIC_KEY_INVALID,
              husw_ECQVPubKeyReconstGen(params(), reinterpret_cast<_kc_PublicKey>(k.first), k.second, &pubOut, g()));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, pubOut);
}

}  // namespace
}  // namespace pav::crypto::test
