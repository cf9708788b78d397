// The registered AES and CCM tables reached through the toolkit's entry points.
#include "crypto/tests/ProviderTestSupport.h"
#include "platform/sectk/AuthEnc.h"
#include "platform/sectk/SymCipher.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

TEST(AesDispatchTest, CbcThroughTheToolkit) {
    _kc_GlobalCtx g = testGlobalCtx();
    Bytes key = randomBytes(16), iv = randomBytes(16), plain = randomBytes(48), ct(48), back(48);
    _kc_Params params = nullptr;
    _kc_Key k = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_AESParamsCreate(2, 128, nullptr, nullptr, &params, g));
    ASSERT_EQ(RC_SUCCESS, hu_AESKeySet(params, 128, key.data(), &k, g));
    ASSERT_EQ(RC_SUCCESS, hu_AESEncryptMsg(params, k, 16, iv.data(), 48, plain.data(), ct.data(), g));
    EXPECT_EQ(toHex(evpCrypt(EVP_aes_128_cbc(), true, key, iv, plain)), toHex(ct));
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_AESBegin(params, k, 16, iv.data(), &ctx, g));
    ASSERT_EQ(RC_SUCCESS, hu_AESDecrypt(ctx, 48, ct.data(), back.data(), g));
    ASSERT_EQ(RC_SUCCESS, hu_AESEnd(&ctx, g));
    EXPECT_EQ(plain, back);
    uint32_t len = 0;
    EXPECT_EQ(RC_SUCCESS, hu_AESKeyGet(params, k, &len, nullptr, g));
    EXPECT_EQ(16u, len);
    EXPECT_EQ(RC_SUCCESS, hu_AESKeyDestroy(params, &k, g));
    EXPECT_EQ(RC_SUCCESS, hu_AESParamsDestroy(&params, g));
}

TEST(AesDispatchTest, CcmThroughTheToolkit) {
    _kc_GlobalCtx g = testGlobalCtx();
    Bytes key = randomBytes(16), nonce = randomBytes(13), aad = randomBytes(5), plain = randomBytes(21);
    _kc_Params params = nullptr;
    _kc_Key aes = nullptr, ccm = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_AESParamsCreate(2, 128, nullptr, nullptr, &params, g));
    ASSERT_EQ(RC_SUCCESS, hu_AESKeySet(params, 128, key.data(), &aes, g));
    ASSERT_EQ(RC_SUCCESS, hu_AuthEncKeySet(params, HU_AUTHENC_CCM, aes, &ccm, g));
    Bytes ct(21), tag(8), back(21);
    ASSERT_EQ(RC_SUCCESS, hu_AuthEncEncryptMsg(params, HU_AUTHENC_CCM, ccm, 13, nonce.data(), 5, aad.data(), 21,
                                               plain.data(), 8, tag.data(), ct.data(), g));
    ASSERT_EQ(RC_SUCCESS, hu_AuthEncDecryptMsg(params, HU_AUTHENC_CCM, ccm, 13, nonce.data(), 5, aad.data(), 21,
                                               ct.data(), 8, tag.data(), back.data(), g));
    EXPECT_EQ(plain, back);
    Bytes sealed(29);
    ASSERT_EQ(RC_SUCCESS, hu_AESCCMStarAuthEncrypt(params, aes, 13, nonce.data(), 5, aad.data(), 21, plain.data(), 8,
                                                   sealed.data(), g));
    ct.insert(ct.end(), tag.begin(), tag.end());
    EXPECT_EQ(toHex(ct), toHex(sealed));
    EXPECT_EQ(RC_MODE_UNSUPPORTED, hu_AuthEncKeyDestroy(7, &ccm, g));
    EXPECT_EQ(RC_SUCCESS, hu_AuthEncKeyDestroy(HU_AUTHENC_CCM, &ccm, g));
    EXPECT_EQ(RC_SUCCESS, hu_AESKeyDestroy(params, &aes, g));
    EXPECT_EQ(RC_SUCCESS, hu_AESParamsDestroy(&params, g));
}

TEST(AesDispatchTest, RegistrationNeedsAGlobalContext) {
    EXPECT_EQ(RC_GLOBAL_CONTEXT_MISSING, husw_RegisterAES(nullptr));
    EXPECT_EQ(RC_GLOBAL_CONTEXT_MISSING, hu_AESEncrypt(nullptr, 0, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace pav::crypto::test
