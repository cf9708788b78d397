#include "crypto/tests/EccFixture.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

struct Choice {
    uint32_t variant, cofactor, macId, kdfId, tagLen;
};

class EciesKdfXorTest : public EccFixture {
protected:
    uint32_t encrypt(_kc_PublicKey pub, const Choice& c, const Bytes& msg, Bytes& ct, const Bytes& info1 = {},
                     const Bytes& info2 = {}) {
        uint32_t len = 0;
        uint32_t rc = husw_ECIESKDFXOREncrypt(params(), pub, c.variant, c.cofactor, c.macId, uint32_t(info2.size()),
                                              info2.data(), c.kdfId, uint32_t(info1.size()), info1.data(),
                                              uint32_t(msg.size()), msg.data(), &len, nullptr, g());
        if (rc) return rc;
        ct.resize(len);
        return husw_ECIESKDFXOREncrypt(params(), pub, c.variant, c.cofactor, c.macId, uint32_t(info2.size()),
                                       info2.data(), c.kdfId, uint32_t(info1.size()), info1.data(),
                                       uint32_t(msg.size()), msg.data(), &len, ct.data(), g());
    }

    uint32_t decrypt(_kc_PrivateKey priv, const Choice& c, const Bytes& ct, Bytes& msg, const Bytes& info1 = {},
                     const Bytes& info2 = {}) {
        msg.assign(ct.size(), 0);
        uint32_t len = uint32_t(msg.size());
        uint32_t rc = husw_ECIESKDFXORDecrypt(params(), priv, c.variant, c.cofactor, c.macId, uint32_t(info2.size()),
                                              info2.data(), c.kdfId, uint32_t(info1.size()), info1.data(),
                                              uint32_t(ct.size()), ct.data(), &len, msg.data(), g());
        if (!rc) msg.resize(len);
        return rc;
    }
};

TEST_F(EciesKdfXorTest, RoundTripsForEveryOption) {
    auto k = generate();
    const Choice choices[] = {
        {0, 0, 4, 2, 20},  {1, 0, 6, 4, 32},   {2, 1, 8, 6, 64},   {0, 1, 20, 258, 10},  {1, 1, 22, 260, 16},
        {2, 0, 24, 3, 32}, {0, 0, 516, 5, 16}, {1, 0, 521, 2, 16}, {2, 0, 522, 262, 16},
    };
    Bytes msg = randomBytes(m_random, 37), info1 = asBytes("kdf"), info2 = asBytes("mac");
    for (const Choice& c : choices) {
        Bytes ct, out;
        ASSERT_EQ(RC_SUCCESS, encrypt(k.second, c, msg, ct, info1, info2)) << c.macId;
        EXPECT_EQ(21 + msg.size() + c.tagLen, ct.size()) << c.macId;
        ASSERT_EQ(RC_SUCCESS, decrypt(k.first, c, ct, out, info1, info2)) << c.macId;
        EXPECT_EQ(toHex(msg), toHex(out));
        Bytes changed = ct;
        changed[ct.size() - 1] ^= 1;
        EXPECT_EQ(RC_MAC_MISMATCH, decrypt(k.first, c, changed, out, info1, info2)) << c.macId;
        changed = ct;
        changed[22] ^= 1;
        EXPECT_EQ(RC_MAC_MISMATCH, decrypt(k.first, c, changed, out, info1, info2)) << c.macId;
        EXPECT_EQ(RC_MAC_MISMATCH, decrypt(k.first, c, ct, out, info1, asBytes("other"))) << c.macId;
        Choice otherVariant = c;
        otherVariant.variant = (c.variant + 1) % 3;
        EXPECT_EQ(RC_MAC_MISMATCH, decrypt(k.first, otherVariant, ct, out, info1, info2)) << c.macId;
    }
}

TEST_F(EciesKdfXorTest, OptionChecks) {
    auto k = generate();
    Bytes msg(4, 1), ct;
    EXPECT_EQ(RC_MAC_ALGORITHM_UNSUPPORTED, encrypt(k.second, {0, 0, 9, 2, 0}, msg, ct));
    EXPECT_EQ(RC_KDF_ALGORITHM_UNSUPPORTED, encrypt(k.second, {0, 0, 4, 7, 0}, msg, ct));
    EXPECT_EQ(RC_KDF_ALGORITHM_UNSUPPORTED, encrypt(k.second, {0, 0, 4, 257, 0}, msg, ct));
    EXPECT_EQ(RC_COFACTOR_OPTION_INVALID, encrypt(k.second, {0, 2, 4, 2, 0}, msg, ct));
    EXPECT_EQ(RC_MODE_UNSUPPORTED, encrypt(k.second, {3, 0, 4, 2, 0}, msg, ct));
    uint32_t len = 0;
    EXPECT_EQ(RC_SHARED_INFO_MISSING, husw_ECIESKDFXOREncrypt(params(), k.second, 0, 0, 4, 0, nullptr, 2, 5, nullptr, 4,
                                                              msg.data(), &len, nullptr, g()));
    ASSERT_EQ(RC_SUCCESS, husw_ECIESKDFXOREncrypt(params(), k.second, 0, 0, 20, 0, nullptr, 2, 0, nullptr, 4,
                                                  msg.data(), &len, nullptr, g()));
    EXPECT_EQ(21u + 4 + 10, len);
    // too short to hold the point and the tag
    Bytes out;
    Bytes cut(30, 0);
    cut[0] = 2;
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, decrypt(k.first, {0, 0, 4, 2, 20}, cut, out));
}

}  // namespace
}  // namespace pav::crypto::test
