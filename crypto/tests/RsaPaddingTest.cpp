// PKCS #1 v1.5 encryption padding of the toolkit, interoperating with OpenSSL's RSA.
#include "crypto/tests/Bytes.h"
#include "crypto/tests/GlobalCtxGuard.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/RsaPadding.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

using namespace pav::crypto::test;

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

class RsaPaddingTest : public ::testing::Test {
protected:
    RsaPaddingTest() {
        const uint8_t seed[20] = {1, 2, 3};
        EXPECT_EQ(RC_SUCCESS, hu_RngCreate(20, seed, nullptr, nullptr, nullptr, &m_rng, m_g.get()));
    }
    ~RsaPaddingTest() override { hu_RngDestroy(&m_rng, m_g.get()); }

    static EVP_PKEY* key() {
        static std::unique_ptr<EVP_PKEY, PkeyFree> st_key(EVP_RSA_gen(1024));
        return st_key.get();
    }

    // Raw RSA with OpenSSL: no padding added or removed, or PKCS #1 v1.5.
    static Bytes crypt(bool encrypt, int padding, const Bytes& in) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key(), nullptr);
        EXPECT_EQ(1, encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx));
        EXPECT_EQ(1, EVP_PKEY_CTX_set_rsa_padding(ctx, padding));
        size_t len = 0;
        auto run = encrypt ? &EVP_PKEY_encrypt : &EVP_PKEY_decrypt;
        EXPECT_EQ(1, run(ctx, nullptr, &len, in.data(), in.size()));
        Bytes out(len);
        EXPECT_EQ(1, run(ctx, out.data(), &len, in.data(), in.size()));
        out.resize(len);
        EVP_PKEY_CTX_free(ctx);
        return out;
    }

    GlobalCtxGuard m_g;
    _kc_RNGCtx m_rng = nullptr;
};

constexpr uint32_t k = 128;

TEST_F(RsaPaddingTest, OurPaddingOpensWithOpenSsl) {
    std::mt19937 rng(81);
    for (uint32_t msgLen : {0u, 1u, 16u, 32u, k - 12, k - 11}) {
        Bytes msg = randomBytes(rng, msgLen), block(k);
        ASSERT_EQ(RC_SUCCESS, hu_UtilRSAP1v15EncPad(m_rng, msgLen, msg.data(), k, block.data(), m_g.get()));
        EXPECT_EQ(0x00, block[0]);
        EXPECT_EQ(0x02, block[1]);
        for (uint32_t i = 2; i < k - 1 - msgLen; ++i) ASSERT_NE(0, block[i]) << "padding byte " << i;
        EXPECT_EQ(0x00, block[k - 1 - msgLen]);
        Bytes ct = crypt(true, RSA_NO_PADDING, block);
        EXPECT_EQ(toHex(msg), toHex(crypt(false, RSA_PKCS1_PADDING, ct))) << msgLen;
    }
    Bytes block(k), tooLong(k - 10);
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID,
              hu_UtilRSAP1v15EncPad(m_rng, k - 10, tooLong.data(), k, block.data(), m_g.get()));
    EXPECT_EQ(RC_NO_RNG, hu_UtilRSAP1v15EncPad(nullptr, 1, tooLong.data(), k, block.data(), m_g.get()));
    EXPECT_EQ(RC_INPUT_MISSING, hu_UtilRSAP1v15EncPad(m_rng, 1, nullptr, k, block.data(), m_g.get()));
    EXPECT_EQ(RC_OUTPUT_MISSING, hu_UtilRSAP1v15EncPad(m_rng, 1, tooLong.data(), k, nullptr, m_g.get()));
}

TEST_F(RsaPaddingTest, OpenSslPaddingIsRemoved) {
    std::mt19937 rng(83);
    for (uint32_t msgLen : {1u, 20u, 48u, k - 11}) {
        Bytes msg = randomBytes(rng, msgLen);
        Bytes block = crypt(false, RSA_NO_PADDING, crypt(true, RSA_PKCS1_PADDING, msg));
        ASSERT_EQ(k, block.size());
        uint32_t len = 0;
        ASSERT_EQ(RC_SUCCESS, hu_UtilRSAP1v15DecDepad(k, block.data(), &len, nullptr, m_g.get()));
        EXPECT_EQ(msgLen, len);
        Bytes out(len);
        uint32_t small = len - 1;
        EXPECT_EQ(RC_OUTPUT_TOO_SMALL, hu_UtilRSAP1v15DecDepad(k, block.data(), &small, out.data(), m_g.get()));
        EXPECT_EQ(msgLen, small);
        ASSERT_EQ(RC_SUCCESS, hu_UtilRSAP1v15DecDepad(k, block.data(), &len, out.data(), m_g.get()));
        EXPECT_EQ(toHex(msg), toHex(out));
    }
}

TEST_F(RsaPaddingTest, MalformedBlocksAreRefusedAlike) {
    Bytes msg = asBytes("secret"), good(k);
    ASSERT_EQ(RC_SUCCESS, hu_UtilRSAP1v15EncPad(m_rng, 6, msg.data(), k, good.data(), m_g.get()));
    struct Case {
        const char* what;
        size_t index;
        uint8_t value;
    };
    const Case cases[] = {
        {"first byte not zero", 0, 0x01},
        {"block type 1", 1, 0x01},
        {"no separator", k - 7, 0x11},
        {"padding of 7 bytes", 9, 0x00},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        bad[c.index] = c.value;
        uint8_t out[k];
        uint32_t len = k;
        EXPECT_EQ(RC_DECODING_FAILED, hu_UtilRSAP1v15DecDepad(k, bad.data(), &len, out, m_g.get())) << c.what;
        EXPECT_EQ(k, len) << c.what;
    }
    // eight padding bytes are enough
    Bytes edge = good;
    edge[10] = 0x00;
    uint32_t len = k;
    uint8_t out[k];
    EXPECT_EQ(RC_SUCCESS, hu_UtilRSAP1v15DecDepad(k, edge.data(), &len, out, m_g.get()));
    EXPECT_EQ(k - 11, len);
    EXPECT_EQ(RC_RESULT_LENGTH_MISSING, hu_UtilRSAP1v15DecDepad(k, good.data(), nullptr, out, m_g.get()));
}

}  // namespace
