// RSA schemes interoperating with OpenSSL: PKCS #1 v1.5 encryption and signatures, OAEP, PSS, RSA-KEM.
#include "crypto/tests/RsaTestSupport.h"
#include "platform/sectk/RsaUtil.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class RsaSchemesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ossl = opensslKey(1024);
        ASSERT_TRUE(m_ossl);
        ASSERT_EQ(RC_SUCCESS, m_rsa.set(components(m_ossl.get())));
    }

    // One OpenSSL public-key operation with the padding and digest given.
    Bytes evp(bool encrypt, int padding, const Bytes& in, const Bytes& label = {}) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_ossl.get(), nullptr);
        encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, padding);
        if (!label.empty()) {
            void* copy = OPENSSL_memdup(label.data(), label.size());
            EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, copy, int(label.size()));
        }
        size_t len = 0;
        auto fn = encrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
        fn(ctx, nullptr, &len, in.data(), in.size());
        Bytes out(len);
        int ok = fn(ctx, out.data(), &len, in.data(), in.size());
        EVP_PKEY_CTX_free(ctx);
        if (ok != 1) return {};
        out.resize(len);
        return out;
    }

    Bytes evpSign(const EVP_MD* md, int padding, const Bytes& digest, int saltLen = 0) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_ossl.get(), nullptr);
        EVP_PKEY_sign_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, padding);
        EVP_PKEY_CTX_set_signature_md(ctx, md);
        if (padding == RSA_PKCS1_PSS_PADDING) EVP_PKEY_CTX_set_rsa_pss_saltlen(ctx, saltLen);
        size_t len = 0;
        EVP_PKEY_sign(ctx, nullptr, &len, digest.data(), digest.size());
        Bytes sig(len);
        EXPECT_EQ(1, EVP_PKEY_sign(ctx, sig.data(), &len, digest.data(), digest.size()));
        EVP_PKEY_CTX_free(ctx);
        return sig;
    }

    bool evpVerify(const EVP_MD* md, int padding, const Bytes& digest, const Bytes& sig, int saltLen = 0) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_ossl.get(), nullptr);
        EVP_PKEY_verify_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, padding);
        EVP_PKEY_CTX_set_signature_md(ctx, md);
        if (padding == RSA_PKCS1_PSS_PADDING) EVP_PKEY_CTX_set_rsa_pss_saltlen(ctx, saltLen);
        int ok = EVP_PKEY_verify(ctx, sig.data(), sig.size(), digest.data(), digest.size());
        EVP_PKEY_CTX_free(ctx);
        return ok == 1;
    }

    Bytes digestOf(const EVP_MD* md, const Bytes& msg) {
        Bytes d(EVP_MD_get_size(md));
        unsigned len = 0;
        EVP_Digest(msg.data(), msg.size(), d.data(), &len, md, nullptr);
        return d;
    }

    uint32_t verify(uint32_t hashAlg, const Bytes& digest, const Bytes& sig) {
        uint32_t result = 7;
        EXPECT_EQ(RC_SUCCESS,
                  husw_RSAPKCS1v15NoHashVerify(m_rsa.params, m_rsa.pub, hashAlg, uint32_t(digest.size()), digest.data(),
                                               uint32_t(sig.size()), sig.data(), &result, m_rsa.g));
        return result;
    }

    PKey m_ossl{nullptr, EVP_PKEY_free};
    RsaSetup m_rsa{1024};
};

TEST_F(RsaSchemesTest, Pkcs1v15EncryptionOpensWithOpenSslCommand) {
    TempDir dir;
    dir.writeKey("key.pem", m_ossl.get());
    Bytes msg = randomBytes(117);  // k - 11
    uint32_t len = 128;
    Bytes ct(128);
    ASSERT_EQ(RC_SUCCESS, husw_RSAPKCS1v15Enc(m_rsa.params, m_rsa.pub, 117, msg.data(), &len, ct.data(), m_rsa.g));
    dir.write("ct.bin", ct);
    ASSERT_TRUE(dir.openssl("pkeyutl -decrypt -inkey " + dir.file("key.pem") + " -in " + dir.file("ct.bin") + " -out " +
                            dir.file("pt.bin")));
    EXPECT_EQ(toHex(msg), toHex(dir.read("pt.bin")));

    // and the other way
    Bytes theirs = evp(true, RSA_PKCS1_PADDING, msg), back(128);
    uint32_t backLen = 128;
    ASSERT_EQ(RC_SUCCESS,
              husw_RSAPKCS1v15Dec(m_rsa.params, m_rsa.priv, 128, theirs.data(), &backLen, back.data(), m_rsa.g));
    back.resize(backLen);
    EXPECT_EQ(msg, back);
}

TEST_F(RsaSchemesTest, Pkcs1v15EncryptionLengths) {
    Bytes msg = randomBytes(118), ct(128);
    uint32_t len = 128;
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID,
              husw_RSAPKCS1v15Enc(m_rsa.params, m_rsa.pub, 118, msg.data(), &len, ct.data(), m_rsa.g));
    EXPECT_EQ(RC_SUCCESS, husw_RSAPKCS1v15Enc(m_rsa.params, m_rsa.pub, 10, msg.data(), &len, nullptr, m_rsa.g));
    EXPECT_EQ(128u, len);
    len = 100;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL,
              husw_RSAPKCS1v15Enc(m_rsa.params, m_rsa.pub, 10, msg.data(), &len, ct.data(), m_rsa.g));
    EXPECT_EQ(128u, len);
    EXPECT_EQ(RC_SUCCESS, husw_RSAPKCS1v15Dec(m_rsa.params, m_rsa.priv, 128, ct.data(), &len, nullptr, m_rsa.g));
    EXPECT_EQ(117u, len);
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID,
              husw_RSAPKCS1v15Dec(m_rsa.params, m_rsa.priv, 127, ct.data(), &len, msg.data(), m_rsa.g));
    // a block that is not type 2 does not decode
    Bytes raw = evp(true, RSA_NO_PADDING, Bytes(128, 0x01));
    len = 128;
    EXPECT_EQ(RC_DECODING_FAILED,
              husw_RSAPKCS1v15Dec(m_rsa.params, m_rsa.priv, 128, raw.data(), &len, msg.data(), m_rsa.g));
}

TEST_F(RsaSchemesTest, SignatureFromOpenSslCommandVerifies) {
    TempDir dir;
    dir.writeKey("key.pem", m_ossl.get());
    Bytes msg = randomBytes(300);
    dir.write("msg.bin", msg);
    ASSERT_TRUE(dir.openssl("dgst -sha256 -sign " + dir.file("key.pem") + " -out " + dir.file("sig.bin") + " " +
                            dir.file("msg.bin")));
    Bytes sig = dir.read("sig.bin"), digest = sha256(msg);
    EXPECT_EQ(1u, verify(HU_HASH_SHA256, digest, sig));

    Bytes otherDigest = sha256(randomBytes(10));
    EXPECT_EQ(0u, verify(HU_HASH_SHA256, otherDigest, sig));
    Bytes tampered = sig;
    tampered[50] ^= 0x10;
    EXPECT_EQ(0u, verify(HU_HASH_SHA256, digest, tampered));
    EXPECT_EQ(0u, verify(HU_HASH_SHA256, digest, Bytes(sig.begin() + 1, sig.end())));
    // s + n opens to the same block modulo n, but is not below n
    Bytes n = components(m_ossl.get()).n, sPlusN(128);
    unsigned carry = 0;
    for (int i = 127; i >= 0; --i) {
        unsigned v = unsigned(sig[i]) + n[i] + carry;
        sPlusN[i] = uint8_t(v);
        carry = v >> 8;
    }
    if (!carry) {
        EXPECT_EQ(0u, verify(HU_HASH_SHA256, digest, sPlusN));
    }
}

TEST_F(RsaSchemesTest, OurSignaturesVerifyUnderOpenSsl) {
    struct {
        uint32_t alg;
        const EVP_MD* md;
    } cases[] = {{HU_HASH_SHA1, EVP_sha1()},
                 {HU_HASH_SHA224, EVP_sha224()},
                 {HU_HASH_SHA256, EVP_sha256()},
                 {HU_HASH_SHA384, EVP_sha384()},
                 {HU_HASH_SHA512, EVP_sha512()}};
    for (const auto& c : cases) {
        Bytes digest = digestOf(c.md, randomBytes(40)), sig(128);
        uint32_t len = 128;
        ASSERT_EQ(RC_SUCCESS, husw_RSAPKCS1v15NoHashSign(m_rsa.params, m_rsa.priv, c.alg, uint32_t(digest.size()),
                                                         digest.data(), &len, sig.data(), m_rsa.g));
        EXPECT_TRUE(evpVerify(c.md, RSA_PKCS1_PADDING, digest, sig)) << c.alg;
        EXPECT_EQ(toHex(evpSign(c.md, RSA_PKCS1_PADDING, digest)), toHex(sig));  // deterministic
        EXPECT_EQ(1u, verify(c.alg, digest, sig));
    }
}

TEST_F(RsaSchemesTest, OaepInteroperatesWithOpenSsl) {
    const uint32_t maxLen = 128 - 42;
    Bytes msg = randomBytes(maxLen), ct(128), back(128);
    uint32_t len = 128;
    ASSERT_EQ(RC_SUCCESS, husw_RSAPKCS1v21SHA1Encrypt(m_rsa.params, m_rsa.pub, 0, nullptr, maxLen, msg.data(), &len,
                                                      ct.data(), m_rsa.g));
    EXPECT_EQ(toHex(msg), toHex(evp(false, RSA_PKCS1_OAEP_PADDING, ct)));

    Bytes label = randomBytes(9);
    Bytes theirs = evp(true, RSA_PKCS1_OAEP_PADDING, msg, label);
    len = 128;
    ASSERT_EQ(RC_SUCCESS, husw_RSAPKCS1v21SHA1Decrypt(m_rsa.params, m_rsa.priv, 9, label.data(), 128, theirs.data(),
                                                      &len, back.data(), m_rsa.g));
    back.resize(len);
    EXPECT_EQ(msg, back);

    Bytes wrong = label;
    wrong[0] ^= 1;
    len = 128;
    EXPECT_EQ(RC_DECODING_FAILED, husw_RSAPKCS1v21SHA1Decrypt(m_rsa.params, m_rsa.priv, 9, wrong.data(), 128,
                                                              theirs.data(), &len, back.data(), m_rsa.g));
}

TEST_F(RsaSchemesTest, OaepLengths) {
    Bytes msg = randomBytes(100), ct(128);
    uint32_t len = 128;
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_RSAPKCS1v21SHA1Encrypt(m_rsa.params, m_rsa.pub, 0, nullptr, 128 - 41,
                                                                   msg.data(), &len, ct.data(), m_rsa.g));
    EXPECT_EQ(RC_SUCCESS, husw_RSAPKCS1v21SHA1Decrypt(m_rsa.params, m_rsa.priv, 0, nullptr, 128, ct.data(), &len,
                                                      nullptr, m_rsa.g));
    EXPECT_EQ(128u - 42, len);
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_RSAPKCS1v21SHA1Decrypt(m_rsa.params, m_rsa.priv, 0, nullptr, 127, ct.data(),
                                                                   &len, msg.data(), m_rsa.g));
    EXPECT_EQ(RC_SHARED_INFO_MISSING, husw_RSAPKCS1v21SHA1Encrypt(m_rsa.params, m_rsa.pub, 3, nullptr, 10, msg.data(),
                                                                  &len, ct.data(), m_rsa.g));
}

TEST_F(RsaSchemesTest, PssInteroperatesWithOpenSsl) {
    using Sign = uint32_t (*)(_kc_Params, _kc_PrivateKey, uint32_t, uint32_t, const uint8_t*, uint32_t*, uint8_t*,
                              _kc_GlobalCtx);
    using Verify = uint32_t (*)(_kc_Params, _kc_PublicKey, uint32_t, uint32_t, const uint8_t*, uint32_t, const uint8_t*,
                                uint32_t*, _kc_GlobalCtx);
    struct {
        Sign sign;
        Verify verify;
        const EVP_MD* md;
    } cases[] = {{husw_RSAPSSSha1NoHashSign, husw_RSAPSSSha1NoHashVerify, EVP_sha1()},
                 {husw_RSAPSSSha224NoHashSign, husw_RSAPSSSha224NoHashVerify, EVP_sha224()},
                 {husw_RSAPSSSha256NoHashSign, husw_RSAPSSSha256NoHashVerify, EVP_sha256()},
                 {husw_RSAPSSSha384NoHashSign, husw_RSAPSSSha384NoHashVerify, EVP_sha384()},
                 {husw_RSAPSSSha512NoHashSign, husw_RSAPSSSha512NoHashVerify, EVP_sha512()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(EVP_MD_get0_name(c.md));
        Bytes digest = digestOf(c.md, randomBytes(33)), sig(128);
        uint32_t hLen = uint32_t(digest.size()), saltLen = hLen == 64 ? 20 : hLen, len = 128, result = 7;
        ASSERT_EQ(RC_SUCCESS,
                  c.sign(m_rsa.params, m_rsa.priv, saltLen, hLen, digest.data(), &len, sig.data(), m_rsa.g));
        EXPECT_TRUE(evpVerify(c.md, RSA_PKCS1_PSS_PADDING, digest, sig, int(saltLen)));
        ASSERT_EQ(RC_SUCCESS,
                  c.verify(m_rsa.params, m_rsa.pub, saltLen, hLen, digest.data(), 128, sig.data(), &result, m_rsa.g));
        EXPECT_EQ(1u, result);

        Bytes theirs = evpSign(c.md, RSA_PKCS1_PSS_PADDING, digest, int(saltLen));
        ASSERT_EQ(RC_SUCCESS, c.verify(m_rsa.params, m_rsa.pub, saltLen, hLen, digest.data(), 128, theirs.data(),
                                       &result, m_rsa.g));
        EXPECT_EQ(1u, result);
        theirs[5] ^= 0x40;
        ASSERT_EQ(RC_SUCCESS, c.verify(m_rsa.params, m_rsa.pub, saltLen, hLen, digest.data(), 128, theirs.data(),
                                       &result, m_rsa.g));
        EXPECT_EQ(0u, result);
    }
}

TEST_F(RsaSchemesTest, KemSecretIsBelowNAndComesBack) {
    uint32_t secretLen = 0, ctLen = 0;
    EXPECT_EQ(RC_SUCCESS,
              husw_RSAKEMRawSecretEncrypt(m_rsa.params, m_rsa.pub, &secretLen, nullptr, &ctLen, nullptr, m_rsa.g));
    EXPECT_EQ(128u, secretLen);
    EXPECT_EQ(128u, ctLen);
    Bytes secret(128), ct(128), back(128);
    ASSERT_EQ(RC_SUCCESS, husw_RSAKEMRawSecretEncrypt(m_rsa.params, m_rsa.pub, &secretLen, secret.data(), &ctLen,
                                                      ct.data(), m_rsa.g));
    EXPECT_LT(toHex(secret), toHex(components(m_ossl.get()).n));
    uint32_t backLen = 128;
    ASSERT_EQ(RC_SUCCESS,
              husw_RSAKEMRawSecretDecrypt(m_rsa.params, m_rsa.priv, 128, ct.data(), &backLen, back.data(), m_rsa.g));
    EXPECT_EQ(secret, back);
    EXPECT_EQ(toHex(evp(true, RSA_NO_PADDING, secret)), toHex(ct));
}

}  // namespace
}  // namespace pav::crypto::test
