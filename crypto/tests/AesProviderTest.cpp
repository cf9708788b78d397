// AES params, keys and contexts: result codes, key kinds, schedule direction and reset.
#include "crypto/tests/AesTestSupport.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

TEST(AesProviderTest, ParamsCreateChecks) {
    _kc_GlobalCtx g = testGlobalCtx();
    _kc_Params p = reinterpret_cast<_kc_Params>(1);
    struct {
        uint32_t mode;
        size_t bits;
        uint32_t rc;
    } cases[] = {
        {AES_MODE_CBC, 128, RC_SUCCESS},
        {AES_MODE_NONE, 128, RC_SUCCESS},
        {AES_MODE_CBC, 64, RC_BLOCK_LENGTH_UNSUPPORTED},
        {AES_MODE_KEY_WRAP, 64, RC_SUCCESS},
        {AES_MODE_KEY_WRAP, 128, RC_BLOCK_LENGTH_UNSUPPORTED},
        {9, 128, RC_MODE_UNSUPPORTED},
        {AES_MODE_CTR | (128 << 8), 128, RC_SUCCESS},
        {AES_MODE_CTR | (129 << 8), 128, RC_MODE_UNSUPPORTED},
        {AES_MODE_CTR | 0x80, 128, RC_MODE_UNSUPPORTED},  // the alternative counter routine
        {AES_MODE_XTS | (16 << 8), 128, RC_SUCCESS},
        {AES_MODE_XTS | (8 << 8), 128, RC_MODE_UNSUPPORTED},
        {AES_MODE_XTS | (24 << 8), 128, RC_MODE_UNSUPPORTED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rc, husw_AESParamsCreate(c.mode, c.bits, nullptr, nullptr, &p, g)) << std::hex << c.mode;
        if (c.rc == RC_SUCCESS) {
            uint32_t mode = 0;
            uint32_t bits = 0;
            EXPECT_EQ(RC_SUCCESS, husw_AESParamsGet(p, &mode, &bits, g));
            EXPECT_EQ(c.mode, mode);
            EXPECT_EQ(c.bits, bits);
            EXPECT_EQ(RC_SUCCESS, husw_AESParamsDestroy(&p, g));
        }
        EXPECT_EQ(nullptr, p);
    }
    EXPECT_EQ(RC_MODE_UNSUPPORTED, husw_AESParamsCreate_Bug8699BC(AES_MODE_CTR, 128, nullptr, nullptr, &p, g));
    EXPECT_EQ(RC_PARAMS_OUT_MISSING, husw_AESParamsCreate(AES_MODE_CBC, 128, nullptr, nullptr, nullptr, g));
}

TEST(AesProviderTest, ParamsGetAndDestroyChecks) {
    AesParamsHolder params(AES_MODE_CBC);
    _kc_GlobalCtx g = params.g;
    uint32_t mode = 0;
    EXPECT_EQ(RC_PARAMS_MISSING, husw_AESParamsGet(nullptr, &mode, nullptr, g));
    EXPECT_EQ(RC_OUTPUT_MISSING, husw_AESParamsGet(params.p, nullptr, nullptr, g));
    uint32_t bogus[8] = {0x1234};
    EXPECT_EQ(RC_PARAMS_INVALID, husw_AESParamsGet(reinterpret_cast<_kc_Params>(bogus), &mode, nullptr, g));
    EXPECT_EQ(RC_PARAMS_OUT_MISSING, husw_AESParamsDestroy(nullptr, g));
    _kc_Params none = nullptr;
    EXPECT_EQ(RC_PARAMS_MISSING, husw_AESParamsDestroy(&none, g));
    _kc_Params wrong = reinterpret_cast<_kc_Params>(bogus);
    EXPECT_EQ(RC_PARAMS_INVALID, husw_AESParamsDestroy(&wrong, g));
}

TEST(AesProviderTest, KeySetGetAndDestroy) {
    AesParamsHolder params(AES_MODE_CBC);
    _kc_GlobalCtx g = params.g;
    Bytes value = randomBytes(24);
    _kc_Key k = nullptr;
    EXPECT_EQ(RC_INPUT_MISSING, husw_AESKeySet(params.p, 192, nullptr, &k, g));
    EXPECT_EQ(RC_PARAMS_MISSING, husw_AESKeySet(nullptr, 192, value.data(), &k, g));
    EXPECT_EQ(RC_KEY_OUT_MISSING, husw_AESKeySet(params.p, 192, value.data(), nullptr, g));
    ASSERT_EQ(RC_SUCCESS, husw_AESKeySet(params.p, 192, value.data(), &k, g));

    uint32_t len = 0;
    EXPECT_EQ(RC_SUCCESS, husw_AESKeyGet(params.p, k, &len, nullptr, g));
    EXPECT_EQ(24u, len);
    Bytes out(24);
    len = 10;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_AESKeyGet(params.p, k, &len, out.data(), g));
    EXPECT_EQ(24u, len);
    EXPECT_EQ(RC_SUCCESS, husw_AESKeyGet(params.p, k, &len, out.data(), g));
    EXPECT_EQ(value, out);
    EXPECT_EQ(RC_KEY_MISSING, husw_AESKeyGet(params.p, nullptr, &len, out.data(), g));
    EXPECT_EQ(RC_LENGTH_OUT_MISSING, husw_AESKeyGet(params.p, k, nullptr, out.data(), g));

    EXPECT_EQ(RC_PARAMS_MISSING, husw_AESKeyDestroy(nullptr, &k, g));
    EXPECT_EQ(RC_KEY_OUT_MISSING, husw_AESKeyDestroy(params.p, nullptr, g));
    EXPECT_EQ(RC_SUCCESS, husw_AESKeyDestroy(params.p, &k, g));
    EXPECT_EQ(nullptr, k);
    EXPECT_EQ(RC_KEY_MISSING, husw_AESKeyDestroy(params.p, &k, g));
}

TEST(AesProviderTest, KeyGenNeedsAGenerator) {
    AesParamsHolder params(AES_MODE_CBC);
    _kc_Key k = nullptr;
    EXPECT_EQ(RC_NO_RNG, husw_AESKeyGen(params.p, 128, &k, params.g));
    EXPECT_EQ(nullptr, k);
}

TEST(AesProviderTest, KeyKindsLimitDirections) {
    AesParamsHolder params(AES_MODE_CBC);
    _kc_GlobalCtx g = params.g;
    Bytes key = randomBytes(16), iv = randomBytes(16), block(16);
    AesKeyHolder enc(params.p, key, husw_AESEncryptKeySet);
    AesKeyHolder dec(params.p, key, husw_AESDecryptKeySet);
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_AESBeginV2(params.p, dec.k, AES_MODE_CBC, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_KEY_INVALID, husw_AESEncrypt(ctx, 16, block.data(), block.data(), g));
    husw_AESEnd(&ctx, g);
    ASSERT_EQ(RC_SUCCESS, husw_AESBeginV2(params.p, enc.k, AES_MODE_CBC, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_KEY_INVALID, husw_AESDecrypt(ctx, 16, block.data(), block.data(), g));
    husw_AESEnd(&ctx, g);
}

TEST(AesProviderTest, DecryptionOnlyKeySwitchesBetweenInverseAndForwardModes) {
    Bytes key = randomBytes(16), iv = randomBytes(16), plain = randomBytes(64);
    AesParamsHolder cbc(AES_MODE_CBC);
    AesParamsHolder ctr(AES_MODE_CTR);
    AesKeyHolder enc(cbc.p, key, husw_AESEncryptKeySet);
    AesKeyHolder dec(cbc.p, key, husw_AESDecryptKeySet);
    Bytes cbcCt = aesRun(cbc.p, enc.k, AES_MODE_CBC, iv, plain, true);
    Bytes ctrCt = aesRun(ctr.p, enc.k, AES_MODE_CTR, iv, plain, true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(toHex(plain), toHex(aesRun(ctr.p, dec.k, AES_MODE_CTR, iv, ctrCt, false)));
        EXPECT_EQ(toHex(plain), toHex(aesRun(cbc.p, dec.k, AES_MODE_CBC, iv, cbcCt, false)));
    }
    // Two live contexts in opposite directions on one key.
    _kc_Context a = nullptr, b = nullptr;
    _kc_GlobalCtx g = cbc.g;
    ASSERT_EQ(RC_SUCCESS, husw_AESBeginV2(cbc.p, dec.k, AES_MODE_CBC, 16, iv.data(), &a, g));
    ASSERT_EQ(RC_SUCCESS, husw_AESBeginV2(ctr.p, dec.k, AES_MODE_CTR, 16, iv.data(), &b, g));
    Bytes outA(64), outB(64);
    EXPECT_EQ(RC_SUCCESS, husw_AESDecrypt(a, 64, cbcCt.data(), outA.data(), g));
    EXPECT_EQ(RC_SUCCESS, husw_AESDecrypt(b, 64, ctrCt.data(), outB.data(), g));
    EXPECT_EQ(plain, outA);
    EXPECT_EQ(plain, outB);
    husw_AESEnd(&a, g);
    husw_AESEnd(&b, g);
}

TEST(AesProviderTest, BeginChecks) {
    AesParamsHolder none(AES_MODE_NONE);
    AesParamsHolder xts(AES_MODE_XTS | (16 << 8));
    AesKeyHolder key(none.p, randomBytes(16));
    AesKeyHolder xtsKey(xts.p, randomBytes(32));
    _kc_GlobalCtx g = none.g;
    Bytes iv(16);
    _kc_Context ctx = reinterpret_cast<_kc_Context>(1);
    EXPECT_EQ(RC_MODE_MISSING, husw_AESBegin(none.p, key.k, 16, iv.data(), &ctx, g));
    EXPECT_EQ(nullptr, ctx);
    EXPECT_EQ(RC_PARAMS_MISSING, husw_AESBeginV2(nullptr, key.k, AES_MODE_CBC, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_KEY_MISSING, husw_AESBeginV2(none.p, nullptr, AES_MODE_CBC, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, husw_AESBeginV2(none.p, key.k, AES_MODE_CBC, 16, iv.data(), nullptr, g));
    EXPECT_EQ(RC_MODE_UNSUPPORTED, husw_AESBeginV2(none.p, key.k, 9, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_MODE_UNSUPPORTED, husw_AESBeginV2(none.p, key.k, AES_MODE_CTR | 0x80, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_MODE_UNSUPPORTED, husw_AESBeginV2(none.p, key.k, 0x8107, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_KEY_INVALID, husw_AESBeginV2(none.p, key.k, AES_MODE_XTS | (16 << 8), 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_AESBeginV2(none.p, key.k, AES_MODE_CBC, 8, iv.data(), &ctx, g));
    // The params' mode is taken when begin names none.
    ASSERT_EQ(RC_SUCCESS, husw_AESBegin(xts.p, xtsKey.k, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_SUCCESS, husw_AESEnd(&ctx, g));
    EXPECT_EQ(nullptr, ctx);
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, husw_AESEnd(nullptr, g));
    EXPECT_EQ(RC_CONTEXT_MISSING, husw_AESEnd(&ctx, g));
}

TEST(AesProviderTest, CryptChecksAndEmptyInput) {
    AesParamsHolder params(AES_MODE_CBC);
    AesKeyHolder key(params.p, randomBytes(16));
    _kc_GlobalCtx g = params.g;
    Bytes iv = randomBytes(16), block = randomBytes(16), out(16);
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_AESBegin(params.p, key.k, 16, iv.data(), &ctx, g));
    EXPECT_EQ(RC_SUCCESS, husw_AESEncrypt(ctx, 0, nullptr, nullptr, g));
    EXPECT_EQ(RC_CONTEXT_MISSING, husw_AESEncrypt(nullptr, 16, block.data(), out.data(), g));
    EXPECT_EQ(RC_INPUT_MISSING, husw_AESEncrypt(ctx, 16, nullptr, out.data(), g));
    EXPECT_EQ(RC_OUTPUT_MISSING, husw_AESEncrypt(ctx, 16, block.data(), nullptr, g));
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_AESEncrypt(ctx, 15, block.data(), out.data(), g));
    uint32_t bogus[8] = {0x3200};
    EXPECT_EQ(RC_CONTEXT_INVALID,
              husw_AESEncrypt(reinterpret_cast<_kc_Context>(bogus), 16, block.data(), out.data(), g));
    // The empty call left the chaining value alone.
    ASSERT_EQ(RC_SUCCESS, husw_AESEncrypt(ctx, 16, block.data(), out.data(), g));
    EXPECT_EQ(toHex(evpCrypt(EVP_aes_128_cbc(), true, Bytes(key.key()->buffer, key.key()->buffer + 16), iv, block)),
              toHex(out));
    husw_AESEnd(&ctx, g);
}

TEST(AesProviderTest, ResetRestartsTheChain) {
    AesParamsHolder params(AES_MODE_CTR);
    AesKeyHolder key(params.p, randomBytes(16));
    _kc_GlobalCtx g = params.g;
    Bytes iv = randomBytes(16), iv2 = randomBytes(16), plain = randomBytes(40), a(40), b(40);
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_AESBegin(params.p, key.k, 16, iv.data(), &ctx, g));
    ASSERT_EQ(RC_SUCCESS, husw_AESEncrypt(ctx, 7, plain.data(), a.data(), g));
    ASSERT_EQ(RC_SUCCESS, husw_AESCtxReset(16, iv2.data(), ctx, g));
    ASSERT_EQ(RC_SUCCESS, husw_AESEncrypt(ctx, 40, plain.data(), b.data(), g));
    EXPECT_EQ(toHex(aesRun(params.p, key.k, AES_MODE_CTR, iv2, plain, true)), toHex(b));
    EXPECT_EQ(RC_CONTEXT_MISSING, husw_AESCtxReset(16, iv.data(), nullptr, g));
    husw_AESEnd(&ctx, g);
}

TEST(AesProviderTest, OneCallMessages) {
    AesParamsHolder params(AES_MODE_CBC);
    Bytes key = randomBytes(32), iv = randomBytes(16), plain = randomBytes(80), ct(80), back(80);
    AesKeyHolder k(params.p, key);
    ASSERT_EQ(RC_SUCCESS, husw_AESEncryptMsg(params.p, k.k, 16, iv.data(), 80, plain.data(), ct.data(), params.g));
    EXPECT_EQ(toHex(evpCrypt(EVP_aes_256_cbc(), true, key, iv, plain)), toHex(ct));
    ASSERT_EQ(RC_SUCCESS, husw_AESDecryptMsg(params.p, k.k, 16, iv.data(), 80, ct.data(), back.data(), params.g));
    EXPECT_EQ(plain, back);
}

}  // namespace
}  // namespace pav::crypto::test
