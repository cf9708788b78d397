#include "crypto/tests/EccFixture.h"

#include <openssl/hmac.h>
#include <openssl/kdf.h>

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class EciesTest : public EccFixture {
protected:
    Bytes encrypt(_kc_PublicKey pub, const Bytes& msg, const Bytes& info1 = {}, const Bytes& info2 = {}) {
        uint32_t len = 0;
        EXPECT_EQ(RC_SUCCESS,
                  husw_ECIESEncrypt(params(), pub, uint32_t(info1.size()), info1.data(), uint32_t(info2.size()),
                                    info2.data(), uint32_t(msg.size()), msg.data(), &len, nullptr, g()));
        Bytes ct(len);
        EXPECT_EQ(RC_SUCCESS,
                  husw_ECIESEncrypt(params(), pub, uint32_t(info1.size()), info1.data(), uint32_t(info2.size()),
                                    info2.data(), uint32_t(msg.size()), msg.data(), &len, ct.data(), g()));
        return ct;
    }

    std::pair<uint32_t, Bytes> decrypt(_kc_PrivateKey priv, const Bytes& ct, const Bytes& info1 = {},
                                       const Bytes& info2 = {}) {
        Bytes msg(ct.size() + 1, 0x5A);
        uint32_t len = uint32_t(msg.size());
        uint32_t rc = husw_ECIESDecrypt(params(), priv, uint32_t(info1.size()), info1.data(), uint32_t(info2.size()),
                                        info2.data(), uint32_t(ct.size()), ct.data(), &len, msg.data(), g());
        if (rc == RC_SUCCESS) msg.resize(len);
        return {rc, msg};
    }
};

TEST_F(EciesTest, RoundTripsWithInfo) {
    auto k = generate();
    for (size_t size : {1u, 10u, 64u, 333u}) {
        Bytes msg = randomBytes(m_random, size), info1 = asBytes("one"), info2 = asBytes("two");
        Bytes ct = encrypt(k.second, msg, info1, info2);
        EXPECT_EQ(21 + size + 20, ct.size());
        auto out = decrypt(k.first, ct, info1, info2);
        ASSERT_EQ(RC_SUCCESS, out.first);
        EXPECT_EQ(toHex(msg), toHex(out.second));
    }
}

TEST_F(EciesTest, CiphertextIsSec1WithX963KdfAndHmacSha1) {
    // Rebuild the tag and the stream from the ephemeral point and the recipient's key with OpenSSL.
    auto k = generate();
    Bytes msg = asBytes("attack at dawn"), info1 = asBytes("i1"), info2 = asBytes("i2");
    Bytes ct = encrypt(k.second, msg, info1, info2);
    auto R = set({}, Bytes(ct.begin(), ct.begin() + 21));
    Bytes z(20);
    uint32_t len = 20;
    ASSERT_EQ(RC_SUCCESS, husw_ECDHRawSharedGen(params(), k.first, R.second, &len, z.data(), g()));
    Bytes keys(msg.size() + 20);
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "X963KDF", nullptr);
    EVP_KDF_CTX* kctx = EVP_KDF_CTX_new(kdf);
    char digest[] = "SHA1";
    OSSL_PARAM kp[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                       OSSL_PARAM_construct_octet_string("key", z.data(), z.size()),
                       OSSL_PARAM_construct_octet_string("info", info1.data(), info1.size()),
                       OSSL_PARAM_construct_end()};
    ASSERT_EQ(1, EVP_KDF_derive(kctx, keys.data(), keys.size(), kp));
    EVP_KDF_CTX_free(kctx);
    EVP_KDF_free(kdf);
    Bytes C(ct.begin() + 21, ct.begin() + 21 + long(msg.size())), T(ct.end() - 20, ct.end());
    for (size_t i = 0; i < msg.size(); ++i) EXPECT_EQ(msg[i], C[i] ^ keys[i]);
    Bytes macInput = C;
    macInput.insert(macInput.end(), info2.begin(), info2.end());
    Bytes mac(20);
    unsigned int macLen = 20;
    HMAC(EVP_sha1(), keys.data() + msg.size(), 20, macInput.data(), macInput.size(), mac.data(), &macLen);
    EXPECT_EQ(toHex(mac), toHex(T));
}

TEST_F(EciesTest, RefusesChangedCiphertextTagOrInfo) {
    auto k = generate();
    Bytes msg(10, 7), info1 = asBytes("a"), info2 = asBytes("b");
    Bytes ct = encrypt(k.second, msg, info1, info2);
    ASSERT_EQ(51u, ct.size());
    for (size_t at : {21u, 25u, 30u, 31u, 40u, 50u}) {
        Bytes changed = ct;
        changed[at] ^= 0x10;
        auto out = decrypt(k.first, changed, info1, info2);
        EXPECT_EQ(RC_MAC_MISMATCH, out.first) << at;
        EXPECT_EQ(Bytes(ct.size() + 1, 0x5A), out.second) << "nothing written";
    }
    EXPECT_EQ(RC_MAC_MISMATCH, decrypt(k.first, ct, asBytes("x"), info2).first);
    EXPECT_EQ(RC_MAC_MISMATCH, decrypt(k.first, ct, info1, {}).first);
    auto other = generate();
    EXPECT_EQ(RC_MAC_MISMATCH, decrypt(other.first, ct, info1, info2).first);
    // an ephemeral point that is not on the curve
    Bytes badPoint = ct;
    badPoint[5] ^= 1;
    EXPECT_NE(RC_SUCCESS, decrypt(k.first, badPoint, info1, info2).first);
}

TEST_F(EciesTest, ShortCiphertextIsRefusedBeforeTheLengthIsWorkedOut) {
    auto k = generate();
    Bytes ct = encrypt(k.second, Bytes(4, 1));
    for (size_t size : {1u, 21u, 40u}) {
        Bytes cut(ct.begin(), ct.begin() + long(size));
        uint32_t len = 100;
        Bytes msg(100);
        EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_ECIESDecrypt(params(), k.first, 0, nullptr, 0, nullptr,
                                                             uint32_t(cut.size()), cut.data(), &len, nullptr, g()))
            << size;
        EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_ECIESDecrypt(params(), k.first, 0, nullptr, 0, nullptr,
                                                             uint32_t(cut.size()), cut.data(), &len, msg.data(), g()))
            << size;
        EXPECT_EQ(100u, len);
    }
    uint32_t len = 0;
    ASSERT_EQ(RC_SUCCESS, husw_ECIESDecrypt(params(), k.first, 0, nullptr, 0, nullptr, uint32_t(ct.size()), ct.data(),
                                            &len, nullptr, g()));
    EXPECT_EQ(4u, len);
    len = 3;
    Bytes msg(3);
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_ECIESDecrypt(params(), k.first, 0, nullptr, 0, nullptr, uint32_t(ct.size()),
                                                     ct.data(), &len, msg.data(), g()));
}

TEST_F(EciesTest, UncompressedModeAndArgumentChecks) {
    auto k = generate();
    ASSERT_EQ(RC_SUCCESS, husw_ECCParamsModeSet(0, 2, params(), g()));
    Bytes msg(5, 9);
    Bytes ct = encrypt(k.second, msg);
    EXPECT_EQ(41u + 5 + 20, ct.size());
    EXPECT_EQ(4, ct[0]);
    EXPECT_EQ(toHex(msg), toHex(decrypt(k.first, ct).second));
    uint32_t len = 100;
    EXPECT_EQ(RC_RESULT_LENGTH_MISSING,
              husw_ECIESEncrypt(params(), k.second, 0, nullptr, 0, nullptr, 5, msg.data(), nullptr, nullptr, g()));
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID,
              husw_ECIESEncrypt(params(), k.second, 0, nullptr, 0, nullptr, 0, msg.data(), &len, nullptr, g()));
    EXPECT_EQ(RC_INPUT_MISSING,
              husw_ECIESEncrypt(params(), k.second, 0, nullptr, 0, nullptr, 5, nullptr, &len, nullptr, g()));
    EXPECT_EQ(RC_PUBLIC_KEY_MISSING,
              husw_ECIESEncrypt(params(), nullptr, 0, nullptr, 0, nullptr, 5, msg.data(), &len, nullptr, g()));
    Bytes small(10);
    len = 10;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL,
              husw_ECIESEncrypt(params(), k.second, 0, nullptr, 0, nullptr, 5, msg.data(), &len, small.data(), g()));
}

TEST_F(EciesTest, HmacSha1Entries) {
    // RFC 2202 case 2, and a 10-byte cut of it
    Bytes key = asBytes("Jefe"), data = asBytes("what do ya want for nothing?");
    for (uint32_t macLen : {20u, 10u}) {
        _kc_Context ctx = nullptr;
        ASSERT_EQ(RC_SUCCESS, ecc_HmacSha1Begin(uint32_t(key.size()), key.data(), nullptr, &ctx, g()));
        ASSERT_EQ(RC_SUCCESS, ecc_HmacSha1Update(ctx, uint32_t(data.size()), data.data(), g()));
        Bytes mac(macLen);
        ASSERT_EQ(RC_SUCCESS, ecc_HmacSha1End(&ctx, macLen, mac.data(), g()));
        EXPECT_EQ(nullptr, ctx);
        EXPECT_EQ(std::string("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79").substr(0, 2 * macLen), toHex(mac));
    }
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, ecc_HmacSha1Begin(0, nullptr, nullptr, &ctx, g()));
    Bytes mac(21);
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, ecc_HmacSha1End(&ctx, 9, mac.data(), g()));
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, ecc_HmacSha1End(&ctx, 21, mac.data(), g()));
    EXPECT_EQ(RC_INPUT_MISSING, ecc_HmacSha1Update(ctx, 3, nullptr, g()));
    EXPECT_EQ(RC_SUCCESS, ecc_HmacSha1End(&ctx, 0, nullptr, g()));
    EXPECT_EQ(RC_CONTEXT_MISSING, ecc_HmacSha1End(&ctx, 0, nullptr, g()));
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, ecc_HmacSha1Begin(0, nullptr, nullptr, nullptr, g()));
}

}  // namespace
}  // namespace pav::crypto::test
