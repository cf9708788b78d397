// AES key wrap against RFC 3394 and OpenSSL, and its refusals.
#include "crypto/tests/AesTestSupport.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

struct WrapCase {
    const char* name;
    const char* kek;
    const char* data;
    const char* wrapped;
};

const WrapCase kRfc3394[] = {
    {"4.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "1fa68b0a8112b447aef34bd8fb5a7b829d3e862371d2cfe5"},
    {"4.6", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff000102030405060708090a0b0c0d0e0f",
     "28c9f404c4b810f4cbccb35cfb87f8263f5786e2d80ed326cbc7f0e71a99f43bfb988b9b7a02dd21"},
};

Bytes wrap(bool forward, _kc_Params params, _kc_Key key, const Bytes& in, uint32_t expectedRc = RC_SUCCESS) {
    uint32_t len = 0;
    auto fn = forward ? husw_AESKeyWrap : husw_AESKeyUnwrap;
    EXPECT_EQ(RC_SUCCESS, fn(params, key, in.size(), in.data(), &len, nullptr, testGlobalCtx()));
    Bytes out(len, 0xEE);
    EXPECT_EQ(expectedRc, fn(params, key, in.size(), in.data(), &len, out.data(), testGlobalCtx()));
    return out;
}

TEST(AesKeyWrapTest, Rfc3394Vectors) {
    for (const auto& c : kRfc3394) {
        SCOPED_TRACE(c.name);
        AesParamsHolder params(AES_MODE_KEY_WRAP, 64);
        AesKeyHolder key(params.p, fromHex(c.kek));
        EXPECT_EQ(c.wrapped, toHex(wrap(true, params.p, key.k, fromHex(c.data))));
        EXPECT_EQ(c.data, toHex(wrap(false, params.p, key.k, fromHex(c.wrapped))));
    }
}

TEST(AesKeyWrapTest, AgreesWithOpenSslAndSeparateKeyKinds) {
    for (size_t bits : {128, 192, 256}) {
        Bytes kek = randomBytes(bits / 8), data = randomBytes(8 * (2 + randomBytes(1)[0] % 6));
        const EVP_CIPHER* cipher = bits == 128   ? EVP_aes_128_wrap()
                                   : bits == 192 ? EVP_aes_192_wrap()
                                                 : EVP_aes_256_wrap();
        Bytes expected = evpCrypt(cipher, true, kek, {}, data, EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
        AesParamsHolder params(AES_MODE_KEY_WRAP, 64);
        AesKeyHolder enc(params.p, kek, husw_AESEncryptKeySet);
        AesKeyHolder dec(params.p, kek, husw_AESDecryptKeySet);
        EXPECT_EQ(toHex(expected), toHex(wrap(true, params.p, enc.k, data)));
        EXPECT_EQ(toHex(data), toHex(wrap(false, params.p, dec.k, expected)));
        Bytes out(data.size() + 8);
        uint32_t len = out.size();
        EXPECT_EQ(RC_KEY_INVALID,
                  husw_AESKeyWrap(params.p, dec.k, data.size(), data.data(), &len, out.data(), params.g));
        EXPECT_EQ(RC_KEY_INVALID,
                  husw_AESKeyUnwrap(params.p, enc.k, expected.size(), expected.data(), &len, out.data(), params.g));
    }
}

TEST(AesKeyWrapTest, WrongKeyFailsIntegrityAndWritesNothing) {
    AesParamsHolder params(AES_MODE_KEY_WRAP, 64);
    AesKeyHolder right(params.p, randomBytes(16));
    AesKeyHolder wrong(params.p, randomBytes(16));
    Bytes wrapped = wrap(true, params.p, right.k, randomBytes(32));
    Bytes out = wrap(false, params.p, wrong.k, wrapped, RC_UNWRAP_INTEGRITY_FAILED);
    EXPECT_EQ(Bytes(32, 0xEE), out);
}

TEST(AesKeyWrapTest, LengthAndArgumentChecks) {
    AesParamsHolder params(AES_MODE_KEY_WRAP, 64);
    AesKeyHolder key(params.p, randomBytes(16));
    _kc_GlobalCtx g = params.g;
    Bytes in(40), out(48);
    uint32_t len = out.size();
    struct {
        bool wrap;
        size_t inLen;
        uint32_t rc;
    } cases[] = {
        {true, 0, RC_INPUT_LENGTH_INVALID},   {true, 8, RC_INPUT_LENGTH_INVALID},   {true, 20, RC_INPUT_LENGTH_INVALID},
        {false, 16, RC_INPUT_LENGTH_INVALID}, {false, 30, RC_INPUT_LENGTH_INVALID},
    };
    for (const auto& c : cases) {
        len = out.size();
        auto fn = c.wrap ? husw_AESKeyWrap : husw_AESKeyUnwrap;
        EXPECT_EQ(c.rc, fn(params.p, key.k, c.inLen, in.data(), &len, out.data(), g)) << c.inLen;
    }
    len = 10;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_AESKeyWrap(params.p, key.k, 16, in.data(), &len, out.data(), g));
    EXPECT_EQ(24u, len);
    EXPECT_EQ(RC_PARAMS_MISSING, husw_AESKeyWrap(nullptr, key.k, 16, in.data(), &len, out.data(), g));
    EXPECT_EQ(RC_KEY_MISSING, husw_AESKeyWrap(params.p, nullptr, 16, in.data(), &len, out.data(), g));
    EXPECT_EQ(RC_INPUT_MISSING, husw_AESKeyWrap(params.p, key.k, 16, nullptr, &len, out.data(), g));
    EXPECT_EQ(RC_OUTPUT_LENGTH_MISSING, husw_AESKeyWrap(params.p, key.k, 16, in.data(), nullptr, out.data(), g));

    AesParamsHolder cbc(AES_MODE_CBC);
    AesKeyHolder cbcKey(cbc.p, randomBytes(16));
    len = out.size();
    EXPECT_EQ(RC_MODE_UNSUPPORTED, husw_AESKeyWrap(cbc.p, cbcKey.k, 16, in.data(), &len, out.data(), g));
}

TEST(AesKeyWrapTest, UnwrapAndCbcDecryptionShareOneKey) {
    // Unwrap and CBC both use the inverse schedule, CTR decryption the forward one.
    AesParamsHolder wrapParams(AES_MODE_KEY_WRAP, 64);
    Bytes kek = randomBytes(32), data = randomBytes(24), iv = randomBytes(16), block = randomBytes(32);
    AesKeyHolder dec(wrapParams.p, kek, husw_AESDecryptKeySet);
    AesKeyHolder enc(wrapParams.p, kek, husw_AESEncryptKeySet);
    Bytes wrapped = wrap(true, wrapParams.p, enc.k, data);
    AesParamsHolder ctr(AES_MODE_CTR);
    AesParamsHolder cbc(AES_MODE_CBC);
    Bytes ctrCt = aesRun(ctr.p, enc.k, AES_MODE_CTR, iv, block, true);
    Bytes cbcCt = aesRun(cbc.p, enc.k, AES_MODE_CBC, iv, block, true);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(toHex(block), toHex(aesRun(ctr.p, dec.k, AES_MODE_CTR, iv, ctrCt, false)));
        EXPECT_EQ(toHex(data), toHex(wrap(false, wrapParams.p, dec.k, wrapped)));
        EXPECT_EQ(toHex(block), toHex(aesRun(cbc.p, dec.k, AES_MODE_CBC, iv, cbcCt, false)));
    }
}

}  // namespace
}  // namespace pav::crypto::test
