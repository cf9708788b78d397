// Key agreement on secp160r1 against OpenSSL's point arithmetic, and the secret-based key pair.
#include "crypto/keystead/Context.h"
#include "crypto/keystead/ecdh.h"
#include "platform/slog/SlogCapture.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace pav::crypto::keystead;

// secp160r1 through OpenSSL: the oracle.
class Curve {
public:
    Curve() : m_group(EC_GROUP_new_by_curve_name(NID_secp160r1), EC_GROUP_free), m_bn(BN_CTX_new(), BN_CTX_free) {}

    using Point = std::unique_ptr<EC_POINT, decltype(&EC_POINT_free)>;
    using Number = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

    Number number(const std::string& bytes) const {
        return Number(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), nullptr),
                      BN_free);
    }
    // The point with the compressed encoding; null when there is none.
    Point decode(const std::string& bytes) const {
        Point p(EC_POINT_new(m_group.get()), EC_POINT_free);
        if (!EC_POINT_oct2point(m_group.get(), p.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                bytes.size(), m_bn.get()))
            return Point(nullptr, EC_POINT_free);
        return p;
    }
    // k times the point (the generator when point is null), compressed (21 bytes).
    std::string times(const std::string& k, const EC_POINT* point) const {
        Point r(EC_POINT_new(m_group.get()), EC_POINT_free);
        Number n = number(k);
        if (point)
            EXPECT_EQ(1, EC_POINT_mul(m_group.get(), r.get(), nullptr, point, n.get(), m_bn.get()));
        else
            EXPECT_EQ(1, EC_POINT_mul(m_group.get(), r.get(), n.get(), nullptr, nullptr, m_bn.get()));
        std::string out(21, '\0');
        EXPECT_EQ(21u, EC_POINT_point2oct(m_group.get(), r.get(), POINT_CONVERSION_COMPRESSED,
                                          reinterpret_cast<unsigned char*>(&out[0]), out.size(), m_bn.get()));
        return out;
    }

private:
    std::unique_ptr<EC_GROUP, decltype(&EC_GROUP_free)> m_group;
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> m_bn;
};

std::string privateKeyOf(int seed) {
    std::string key(21, '\0');
    for (int i = 1; i < 21; ++i) key[i] = char(seed * 31 + i * 7);
    return key;
}

TEST(WrapperEcdh, SharedSecretIsXOfTheProductAsOpensslComputesIt) {
    Curve curve;
    for (int seed = 1; seed <= 4; ++seed) {
        std::string mine = privateKeyOf(seed), theirs = privateKeyOf(seed + 100);
        std::string theirPublic = curve.times(theirs, nullptr);
        std::string secret("kept");
        ASSERT_TRUE(ecdhSharedSecret(mine, theirPublic, secret));
        ASSERT_EQ(24u, secret.size());
        auto point = curve.decode(theirPublic);
        EXPECT_EQ(curve.times(mine, point.get()).substr(1), secret.substr(4));

        // The other side agrees.
        std::string other;
        ASSERT_TRUE(ecdhSharedSecret(theirs, curve.times(mine, nullptr), other));
        EXPECT_EQ(secret.substr(4), other);
    }
}

TEST(WrapperEcdh, KeyLengths) {
    zel::slog::SlogCapture capture;
    std::string out;
    EXPECT_FALSE(ecdhSharedSecret(std::string(20, '\x01'), std::string(22, '\x02'), out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(capture.texts().empty());

    // One 21-byte key is enough to go on; the toolkit refuses the 41-byte point of this format.
    Curve curve;
    EXPECT_FALSE(ecdhSharedSecret(privateKeyOf(1), std::string("\x04", 1) + std::string(40, '\x11'), out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(capture.contains("pav::crypto::keystead: pav::crypto::keystead_error: "));
}

TEST(WrapperEcdh, PointNotOnTheCurveIsRefused) {
    Curve curve;
    std::string x(21, '\x02');
    // Find an x with no point.
    for (int i = 0; i < 100 && curve.decode(x); ++i) x[20] = char(x[20] + 1);
    ASSERT_FALSE(curve.decode(x));
    zel::slog::SlogCapture capture;
    std::string out;
    EXPECT_FALSE(ecdhSharedSecret(privateKeyOf(1), x, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(capture.contains("Could not get ECC key set"));
}

// The candidate point as the key pair derives it: SHA-1 of the secret, top bit cleared, counted up
// until x is on the curve.
std::string candidateOf(const Curve& curve, const std::string& secret) {
    std::string candidate(21, '\x02');
    SHA1(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
         reinterpret_cast<unsigned char*>(&candidate[1]));
    for (;;) {
        candidate[1] = char(candidate[1] & 0x7F);
        if (curve.decode(candidate)) return candidate;
        for (int i = 20; i > 0 && ++reinterpret_cast<unsigned char&>(candidate[i]) == 0; --i) {
        }
    }
}

TEST(WrapperEcdh, DeriveKeyPair) {
    Curve curve;
    ContextHolder holder = makeContext();
    std::set<std::string> privateKeys;
    for (const std::string& secret : {std::string("shared secret"), std::string(), std::string("\x00\xff", 2)}) {
        std::string candidate = candidateOf(curve, secret);
        auto point = curve.decode(candidate);
        for (int run = 0; run < 3; ++run) {
            std::string privateKey, publicValue("replaced");
            ASSERT_TRUE(deriveKeyPair(holder, secret, privateKey, publicValue));
            ASSERT_EQ(21u, privateKey.size());
            EXPECT_EQ('\0', privateKey[0]);
            EXPECT_EQ(2, privateKey[20] & 2);
            privateKeys.insert(privateKey);
            ASSERT_EQ(21u, publicValue.size());
            EXPECT_EQ('\x02', publicValue[0]);
            EXPECT_EQ(curve.times(privateKey, point.get()).substr(1), publicValue.substr(1));
            // The public value again from the private key alone.
            std::string again("replaced");
            ASSERT_TRUE(publicValueOf(secret, privateKey, again));
            EXPECT_EQ(publicValue, again);
        }
    }
    EXPECT_EQ(9u, privateKeys.size());
}

TEST(WrapperEcdh, TwoSidesWithTheSameSecretAgree) {
    ContextHolder holder = makeContext();
    std::string privateA, publicA, privateB, publicB;
    ASSERT_TRUE(deriveKeyPair(holder, "invitation answer", privateA, publicA));
    ASSERT_TRUE(deriveKeyPair(holder, "invitation answer", privateB, publicB));
    std::string ab, ba;
    ASSERT_TRUE(ecdhSharedSecret(privateA, publicB, ab));
    ASSERT_TRUE(ecdhSharedSecret(privateB, publicA, ba));
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(20u, ab.size());

    // A different secret gives a different base point: no agreement.
    std::string privateC, publicC, ac, ca;
    ASSERT_TRUE(deriveKeyPair(holder, "wrong answer", privateC, publicC));
    ASSERT_TRUE(ecdhSharedSecret(privateA, publicC, ac));
    ASSERT_TRUE(ecdhSharedSecret(privateC, publicA, ca));
    EXPECT_NE(ac, ca);
}

TEST(WrapperEcdh, DeriveWithoutGeneratorFails) {
    ContextHolder holder(new Context(false));
    std::string privateKey("x"), publicValue;
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(deriveKeyPair(holder, "secret", privateKey, publicValue));
    EXPECT_TRUE(privateKey.empty());
    EXPECT_TRUE(capture.contains("pav::crypto::keystead: pav::crypto::random_error: Can't generate random data"));
}

}  // namespace
