// The registered RSA table reached through the toolkit's entry points, as the crypto wrapper uses it.
#include "crypto/tests/RsaTestSupport.h"
#include "platform/sectk/RsaCalls.h"
#include "platform/sectk/RsaUtil.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

TEST(RsaDispatchTest, PublicKeyEncryptAndVerifyThroughTheToolkit) {
    PKey ossl = opensslKey(2048);
    RsaComponents c = components(ossl.get());
    RsaSetup keys(2048);
    _kc_GlobalCtx g = keys.g;
    _kc_Params params = nullptr;
    _kc_PublicKey pub = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_RSAParamsCreate(uint32_t(8 * c.n.size()), keys.rng, nullptr, &params, g));
    ASSERT_EQ(RC_SUCCESS,
              hu_RSAKeySet(params, uint32_t(c.e.size()), c.e.data(), uint32_t(c.n.size()), c.n.data(), 0, nullptr, 0,
                           nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, &pub, g));
    Bytes msg = randomBytes(64), ct(256);
    uint32_t len = 256;
    ASSERT_EQ(RC_SUCCESS, hu_RSAPKCS1v15Enc(params, pub, 64, msg.data(), &len, ct.data(), g));
    ASSERT_EQ(RC_SUCCESS, keys.set(c, true, false));
    Bytes back(256);
    uint32_t backLen = 256;
    ASSERT_EQ(RC_SUCCESS, hu_RSAPKCS1v15Dec(keys.params, keys.priv, 256, ct.data(), &backLen, back.data(), g));
    back.resize(backLen);
    EXPECT_EQ(msg, back);

    Bytes digest = sha256(msg), sig(256);
    uint32_t sigLen = 256, result = 0;
    ASSERT_EQ(RC_SUCCESS, hu_RSAPKCS1v15NoHashSign(keys.params, keys.priv, HU_HASH_SHA256, 32, digest.data(), &sigLen,
                                                   sig.data(), g));
    ASSERT_EQ(RC_SUCCESS,
              hu_RSAPKCS1v15NoHashVerify(params, pub, HU_HASH_SHA256, 32, digest.data(), 256, sig.data(), &result, g));
    EXPECT_EQ(1u, result);
    EXPECT_EQ(RC_SUCCESS, hu_RSAKeyDestroy(params, nullptr, &pub, g));
    EXPECT_EQ(RC_SUCCESS, hu_RSAParamsDestroy(&params, g));
}

}  // namespace
}  // namespace pav::crypto::test
