#include "crypto/provider/Sha.h"
#include "crypto/tests/EccFixture.h"

#include <openssl/ec.h>
#include <openssl/kdf.h>
#include <openssl/obj_mac.h>

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class EcdhTest : public EccFixture {
protected:
    Bytes opensslDerive(EVP_PKEY* own, EVP_PKEY* peer) {
        EvpCtx ctx(EVP_PKEY_CTX_new(own, nullptr));
        EXPECT_EQ(1, EVP_PKEY_derive_init(ctx.get()));
        EXPECT_EQ(1, EVP_PKEY_derive_set_peer(ctx.get(), peer));
        size_t len = 0;
        EVP_PKEY_derive(ctx.get(), nullptr, &len);
        Bytes out(len);
        EXPECT_EQ(1, EVP_PKEY_derive(ctx.get(), out.data(), &len));
        out.resize(len);
        return out;
    }

    static Bytes x963(const Bytes& z, const Bytes& info, size_t keyLen) {
        EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "X963KDF", nullptr);
        EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
        OSSL_PARAM params[4];
        char digest[] = "SHA1";
        params[0] = OSSL_PARAM_construct_utf8_string("digest", digest, 0);
        params[1] = OSSL_PARAM_construct_octet_string("key", const_cast<uint8_t*>(z.data()), z.size());
        params[2] = OSSL_PARAM_construct_octet_string("info", const_cast<uint8_t*>(info.data()), info.size());
        params[3] = OSSL_PARAM_construct_end();
        Bytes out(keyLen);
        EXPECT_EQ(1, EVP_KDF_derive(ctx, out.data(), keyLen, params));
        EVP_KDF_CTX_free(ctx);
        EVP_KDF_free(kdf);
        return out;
    }

    Bytes raw(uint32_t (*fn)(_kc_Params, _kc_PrivateKey, _kc_PublicKey, uint32_t*, uint8_t*, _kc_GlobalCtx),
              _kc_PrivateKey priv, _kc_PublicKey pub) {
        Bytes z(20);
        uint32_t len = 20;
        EXPECT_EQ(RC_SUCCESS, fn(params(), priv, pub, &len, z.data(), g()));
        EXPECT_EQ(20u, len);
        return z;
    }
};

TEST_F(EcdhTest, SharedSecretsAgreeWithOpenSslBothWays) {
    for (int round = 0; round < 4; ++round) {
        auto ours = generate();
        EvpKey theirs = opensslGenerate();
        auto theirValues = opensslValues(theirs.get());
        auto theirsHere = set(theirValues.first, theirValues.second);
        EvpKey oursThere = asOpenssl(ours);
        Bytes expected = opensslDerive(theirs.get(), oursThere.get());
        ASSERT_EQ(20u, expected.size());
        EXPECT_EQ(toHex(expected), toHex(raw(husw_ECDHRawSharedGen, ours.first, theirsHere.second)));
        EXPECT_EQ(toHex(expected), toHex(raw(husw_ECDHCofacRawSharedGen, ours.first, theirsHere.second)));
        EXPECT_EQ(toHex(expected), toHex(opensslDerive(oursThere.get(), theirs.get())));
        EXPECT_EQ(toHex(expected), toHex(raw(husw_ECDHRawSharedGen, theirsHere.first, ours.second)));
        // through the toolkit, as the messaging core calls it
        Bytes z(20);
        uint32_t len = 20;
        EXPECT_EQ(RC_SUCCESS, hu_ECDHCofacRawSharedGen(params(), ours.first, theirsHere.second, &len, z.data(), g()));
        EXPECT_EQ(toHex(expected), toHex(z));
    }
}

TEST_F(EcdhTest, LengthsAndXY) {
    auto a = generate(), b = generate();
    uint32_t len = 0;
    EXPECT_EQ(RC_SUCCESS, husw_ECDHRawSharedGen(params(), a.first, b.second, &len, nullptr, g()));
    EXPECT_EQ(20u, len);
    Bytes z(20, 0xAA);
    len = 19;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_ECDHRawSharedGen(params(), a.first, b.second, &len, z.data(), g()));
    EXPECT_EQ(Bytes(20, 0xAA), z);
    Bytes x(20), y(20);
    len = 20;
    ASSERT_EQ(RC_SUCCESS, husw_ECDHCofacRawXYSharedGen(params(), a.first, b.second, &len, x.data(), y.data(), g()));
    EXPECT_EQ(toHex(raw(husw_ECDHRawSharedGen, a.first, b.second)), toHex(x));
    ASSERT_EQ(RC_SUCCESS, husw_ECDHCofacRawXYSharedGen(params(), a.first, b.second, &len, x.data(), nullptr, g()));
    // y is the y of the shared point: the point (x, y) decodes
    Bytes point = {4};
    point.insert(point.end(), x.begin(), x.end());
    point.insert(point.end(), y.begin(), y.end());
    EXPECT_NE(nullptr, set({}, point).second);
}

TEST_F(EcdhTest, ArgumentChecks) {
    auto a = generate();
    uint32_t len = 20;
    Bytes z(20);
    EXPECT_EQ(RC_PARAMS_MISSING, husw_ECDHRawSharedGen(nullptr, a.first, a.second, &len, z.data(), g()));
    EXPECT_EQ(RC_PRIVATE_KEY_MISSING, husw_ECDHRawSharedGen(params(), nullptr, a.second, &len, z.data(), g()));
    EXPECT_EQ(RC_PUBLIC_KEY_MISSING, husw_ECDHRawSharedGen(params(), a.first, nullptr, &len, z.data(), g()));
    EXPECT_EQ(RC_OUTPUT_LENGTH_MISSING, husw_ECDHRawSharedGen(params(), a.first, a.second, nullptr, z.data(), g()));
    EXPECT_EQ(RC_PRIVATE_KEY_INVALID, husw_ECDHRawSharedGen(params(), reinterpret_cast<_kc_PrivateKey>(a.second),
                                                            a.second, &len, z.data(), g()));
}

TEST_F(EcdhTest, KdfsAgreeWithOpenSslAndSha1) {
    Bytes z = randomBytes(m_random, 20), info = asBytes("shared info");
    for (uint32_t keyLen : {1u, 16u, 20u, 25u, 40u, 64u}) {
        Bytes key(keyLen);
        ASSERT_EQ(RC_SUCCESS,
                  husw_KDFANSISHA1Derive(20, z.data(), uint32_t(info.size()), info.data(), keyLen, key.data(), g()));
        EXPECT_EQ(toHex(x963(z, info, keyLen)), toHex(key)) << keyLen;
        ASSERT_EQ(RC_SUCCESS, husw_KDFANSISHA1Derive(20, z.data(), 0, nullptr, keyLen, key.data(), g()));
        EXPECT_EQ(toHex(x963(z, {}, keyLen)), toHex(key)) << keyLen;
    }
    // KDF1: SHA-1(Z || info)
    Bytes key(20), joined = z, digest(20);
    joined.insert(joined.end(), info.begin(), info.end());
    ASSERT_EQ(RC_SUCCESS, husw_KDFIEEEDerive(20, z.data(), uint32_t(info.size()), info.data(), 20, key.data(), g()));
    EVP_Digest(joined.data(), joined.size(), digest.data(), nullptr, EVP_sha1(), nullptr);
    EXPECT_EQ(toHex(digest), toHex(key));
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_KDFIEEEDerive(20, z.data(), 0, nullptr, 16, key.data(), g()));
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_KDFIEEEDerive(20, z.data(), 0, nullptr, 32, key.data(), g()));
}

TEST_F(EcdhTest, KdfArgumentChecks) {
    Bytes z(20, 1), key(20);
    struct Case {
        uint32_t zLen;
        const uint8_t* z;
        uint32_t infoLen;
        uint32_t keyLen;
        uint8_t* key;
        uint32_t code;
    } cases[] = {
        {20, z.data(), 0, 20, nullptr, RC_OUTPUT_MISSING},
        {20, z.data(), 0, 0, key.data(), RC_OUTPUT_TOO_SMALL},
        {20, z.data(), 3, 20, key.data(), RC_SHARED_INFO_MISSING},
        {20, nullptr, 0, 20, key.data(), RC_INPUT_MISSING},
        {0, z.data(), 0, 20, key.data(), RC_INPUT_LENGTH_INVALID},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, husw_KDFANSISHA1Derive(c.zLen, c.z, c.infoLen, nullptr, c.keyLen, c.key, g()));
        EXPECT_EQ(c.code, husw_KDFIEEEDerive(c.zLen, c.z, c.infoLen, nullptr, c.keyLen, c.key, g()));
    }
}

TEST_F(EcdhTest, WrappedAgreementIsKdfOfRawSecret) {
    auto a = generate(), b = generate();
    Bytes z = raw(husw_ECDHRawSharedGen, a.first, b.second), info = asBytes("i"), key(32), expected(32);
    ASSERT_EQ(RC_SUCCESS, husw_ECDHSharedGen(params(), a.first, b.second, 1, info.data(), 32, key.data(), g()));
    EXPECT_EQ(toHex(x963(z, info, 32)), toHex(key));
    ASSERT_EQ(RC_SUCCESS, husw_ECDHCofacSharedGen(params(), b.first, a.second, 1, info.data(), 32, key.data(), g()));
    EXPECT_EQ(toHex(x963(z, info, 32)), toHex(key));
    Bytes k1(20), k1expected(20), joined = z;
    joined.push_back('i');
    ASSERT_EQ(RC_SUCCESS, husw_ECDHKDFIEEESharedGen(params(), a.first, b.second, 1, info.data(), 20, k1.data(), g()));
    EVP_Digest(joined.data(), joined.size(), k1expected.data(), nullptr, EVP_sha1(), nullptr);
    EXPECT_EQ(toHex(k1expected), toHex(k1));
}

// ECMQV primitive by OpenSSL's arithmetic: s = d2 + avf(Q2) d1, Z = x(s (Q2' + avf(Q2') Q1')) (cofactor 1).
TEST_F(EcdhTest, MqvMatchesTheStandardPrimitive) {
    EC_GROUP* group = EC_GROUP_new_by_curve_name(NID_secp160r1);
    BN_CTX* bn = BN_CTX_new();
    auto point = [&](const Bytes& uncompressed) {
        EC_POINT* P = EC_POINT_new(group);
        EC_POINT_oct2point(group, P, uncompressed.data(), uncompressed.size(), bn);
        return P;
    };
    auto avf = [&](const Bytes& uncompressed) {
        BIGNUM* x = BN_bin2bn(uncompressed.data() + 1, 20, nullptr);
        BN_mask_bits(x, 81);
        BN_set_bit(x, 81);
        return x;
    };
    auto s1 = generate(), e1 = generate(), s2 = generate(), e2 = generate();
    Bytes z(20);
    uint32_t len = 20;
    ASSERT_EQ(RC_SUCCESS, husw_ECMQVRawSharedGen(params(), s1.first, e1.first, e1.second, s2.second, e2.second, &len,
                                                 z.data(), g()));
    Bytes d1 = privateValue(s1.first), d2 = privateValue(e1.first);
    BIGNUM* s = BN_new();
    BIGNUM* a = avf(publicValue(e1.second));
    BIGNUM* bd1 = BN_bin2bn(d1.data(), 21, nullptr);
    BIGNUM* bd2 = BN_bin2bn(d2.data(), 21, nullptr);
    BN_mod_mul(s, a, bd1, EC_GROUP_get0_order(group), bn);
    BN_mod_add(s, s, bd2, EC_GROUP_get0_order(group), bn);
    EC_POINT* peerE = point(publicValue(e2.second));
    EC_POINT* peerS = point(publicValue(s2.second));
    BIGNUM* b = avf(publicValue(e2.second));
    EC_POINT* sum = EC_POINT_new(group);
    EC_POINT_mul(group, sum, nullptr, peerS, b, bn);
    EC_POINT_add(group, sum, sum, peerE, bn);
    EC_POINT_mul(group, sum, nullptr, sum, s, bn);
    BIGNUM* x = BN_new();
    EC_POINT_get_affine_coordinates(group, sum, x, nullptr, bn);
    Bytes expected(20);
    BN_bn2binpad(x, expected.data(), 20);
    EXPECT_EQ(toHex(expected), toHex(z));
    for (BIGNUM* v : {s, a, b, x, bd1, bd2}) BN_free(v);
    for (EC_POINT* P : {peerE, peerS, sum}) EC_POINT_free(P);
    BN_CTX_free(bn);
    EC_GROUP_free(group);
}

TEST_F(EcdhTest, MqvBothPartiesAgree) {
    for (int round = 0; round < 3; ++round) {
        auto s1 = generate(), e1 = generate(), s2 = generate(), e2 = generate();
        Bytes z1(20), z2(20);
        uint32_t len = 20;
        ASSERT_EQ(RC_SUCCESS, husw_ECMQVRawSharedGen(params(), s1.first, e1.first, e1.second, s2.second, e2.second,
                                                     &len, z1.data(), g()));
        ASSERT_EQ(RC_SUCCESS, husw_ECMQVRawSharedGen(params(), s2.first, e2.first, e2.second, s1.second, e1.second,
                                                     &len, z2.data(), g()));
        EXPECT_EQ(toHex(z1), toHex(z2));
        EXPECT_NE(toHex(raw(husw_ECDHRawSharedGen, s1.first, s2.second)), toHex(z1));
        Bytes k1(24), k2(24);
        ASSERT_EQ(RC_SUCCESS, husw_ECMQVSharedGen(params(), s1.first, e1.first, e1.second, s2.second, e2.second, 0,
                                                  nullptr, 24, k1.data(), g()));
        ASSERT_EQ(RC_SUCCESS, husw_ECMQVSharedGen(params(), s2.first, e2.first, e2.second, s1.second, e1.second, 0,
                                                  nullptr, 24, k2.data(), g()));
        EXPECT_EQ(toHex(k1), toHex(k2));
    }
    auto k = generate();
    uint32_t len = 20;
    EXPECT_EQ(RC_PEER_EPHEMERAL_PUBLIC_KEY_MISSING,
              husw_ECMQVRawSharedGen(params(), k.first, k.first, k.second, k.second, nullptr, &len, nullptr, g()));
    EXPECT_EQ(RC_EPHEMERAL_PRIVATE_KEY_MISSING,
              husw_ECMQVRawSharedGen(params(), k.first, nullptr, k.second, k.second, k.second, &len, nullptr, g()));
    EXPECT_EQ(RC_OUTPUT_LENGTH_MISSING,
              husw_ECMQVRawSharedGen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, g()));
}

}  // namespace
}  // namespace pav::crypto::test
