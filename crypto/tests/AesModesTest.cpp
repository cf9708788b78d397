// AES modes against SP 800-38A F.1 to F.5 and IEEE 1619, and against OpenSSL for random inputs.
#include "crypto/tests/AesTestSupport.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

const char* kSpPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* kSpKey128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char* kSpKey256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* kSpIv = "000102030405060708090a0b0c0d0e0f";

struct SpCase {
    const char* name;
    uint32_t mode;
    const char* key;
    const char* iv;
    const char* cipher;
};

const SpCase kSp80038a[] = {
    {"F.1.1 ECB-AES128", AES_MODE_ECB, kSpKey128, "",
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"F.1.5 ECB-AES256", AES_MODE_ECB, kSpKey256, "",
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
    {"F.2.1 CBC-AES128", AES_MODE_CBC, kSpKey128, kSpIv,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"F.3.13 CFB128-AES128", AES_MODE_CFB128, kSpKey128, kSpIv,
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
     "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {"F.4.1 OFB-AES128", AES_MODE_OFB, kSpKey128, kSpIv,
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
     "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e"},
    {"F.5.1 CTR-AES128", AES_MODE_CTR, kSpKey128, "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
     "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee"},
};

TEST(AesModesTest, Sp80038aVectorsBothWays) {
    for (const auto& c : kSp80038a) {
        SCOPED_TRACE(c.name);
        AesParamsHolder params(c.mode);
        AesKeyHolder key(params.p, fromHex(c.key));
        Bytes ct = aesRun(params.p, key.k, c.mode, fromHex(c.iv), fromHex(kSpPlain), true);
        EXPECT_EQ(c.cipher, toHex(ct));
        EXPECT_EQ(kSpPlain, toHex(aesRun(params.p, key.k, c.mode, fromHex(c.iv), ct, false)));
    }
}

TEST(AesModesTest, Sp80038aCfb8FirstBytes) {
    // F.3.7 CFB8-AES128 encrypt, first 18 segments.
    AesParamsHolder params(AES_MODE_CFB8);
    AesKeyHolder key(params.p, fromHex(kSpKey128));
    Bytes plain = fromHex(kSpPlain);
    plain.resize(18);
    Bytes ct = aesRun(params.p, key.k, AES_MODE_CFB8, fromHex(kSpIv), plain, true);
    EXPECT_EQ("3b79424c9c0dd436bace9e0ed4586a4f32b9", toHex(ct));
}

const EVP_CIPHER* evpCipher(uint32_t mode, size_t keyBits) {
    int i = keyBits == 128 ? 0 : keyBits == 192 ? 1 : 2;
    switch (mode) {
    case AES_MODE_ECB: return (const EVP_CIPHER*[]){EVP_aes_128_ecb(), EVP_aes_192_ecb(), EVP_aes_256_ecb()}[i];
    case AES_MODE_CBC: return (const EVP_CIPHER*[]){EVP_aes_128_cbc(), EVP_aes_192_cbc(), EVP_aes_256_cbc()}[i];
    case AES_MODE_CFB128:
        return (const EVP_CIPHER*[]){EVP_aes_128_cfb128(), EVP_aes_192_cfb128(), EVP_aes_256_cfb128()}[i];
    case AES_MODE_OFB: return (const EVP_CIPHER*[]){EVP_aes_128_ofb(), EVP_aes_192_ofb(), EVP_aes_256_ofb()}[i];
    case AES_MODE_CFB8: return (const EVP_CIPHER*[]){EVP_aes_128_cfb8(), EVP_aes_192_cfb8(), EVP_aes_256_cfb8()}[i];
    case AES_MODE_CTR: return (const EVP_CIPHER*[]){EVP_aes_128_ctr(), EVP_aes_192_ctr(), EVP_aes_256_ctr()}[i];
    }
    return nullptr;
}

TEST(AesModesTest, RandomRoundTripsAgreeWithOpenSsl) {
    const uint32_t modes[] = {AES_MODE_ECB, AES_MODE_CBC, AES_MODE_CFB128, AES_MODE_OFB, AES_MODE_CFB8, AES_MODE_CTR};
    for (uint32_t mode : modes) {
        for (size_t bits : {128, 192, 256}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " bits " + std::to_string(bits));
            bool blockwise = mode == AES_MODE_ECB || mode == AES_MODE_CBC;
            uint32_t len = blockwise ? 16 * (1 + randomBytes(1)[0] % 20) : 1 + randomBytes(1)[0] * 3;
            Bytes key = randomBytes(bits / 8), plain = randomBytes(len);
            Bytes iv = mode == AES_MODE_ECB ? Bytes{} : randomBytes(16);
            AesParamsHolder params(mode);
            AesKeyHolder k(params.p, key);
            Bytes ct = aesRun(params.p, k.k, mode, iv, plain, true);
            EXPECT_EQ(toHex(evpCrypt(evpCipher(mode, bits), true, key, iv, plain)), toHex(ct));
            EXPECT_EQ(toHex(plain), toHex(aesRun(params.p, k.k, mode, iv, ct, false)));
        }
    }
}

TEST(AesModesTest, StreamModesCarryPartialBlocksAcrossCalls) {
    const uint32_t modes[] = {AES_MODE_CFB128, AES_MODE_OFB, AES_MODE_CFB8, AES_MODE_CTR};
    Bytes key = randomBytes(16), iv = randomBytes(16), plain = randomBytes(100);
    for (uint32_t mode : modes) {
        AesParamsHolder params(mode);
        AesKeyHolder k(params.p, key);
        Bytes whole = aesRun(params.p, k.k, mode, iv, plain, true);
        _kc_Context ctx = nullptr;
        ASSERT_EQ(RC_SUCCESS, husw_AESBeginV2(params.p, k.k, mode, 16, iv.data(), &ctx, params.g));
        Bytes split(plain.size());
        size_t off = 0;
        for (size_t step : {1, 15, 16, 17, 3, 48}) {
            ASSERT_EQ(RC_SUCCESS, husw_AESEncrypt(ctx, step, plain.data() + off, split.data() + off, params.g));
            off += step;
        }
        ASSERT_EQ(RC_SUCCESS, husw_AESEnd(&ctx, params.g));
        EXPECT_EQ(toHex(whole), toHex(split)) << "mode " << mode;
    }
}

TEST(AesModesTest, CounterWidthWrapsOnlyTheLowBytes) {
    // A 16-bit counter wraps from ffff to 0000 without carrying into the nonce bytes.
    AesParamsHolder params(AES_MODE_CTR);
    AesKeyHolder k(params.p, randomBytes(16));
    Bytes iv = fromHex("0102030405060708090a0b0c0d0effff");
    Bytes two = aesRun(params.p, k.k, AES_MODE_CTR | (16 << 8), iv, Bytes(32, 0), true);
    Bytes next = aesRun(params.p, k.k, AES_MODE_CTR, fromHex("0102030405060708090a0b0c0d0e0000"), Bytes(16, 0), true);
    EXPECT_EQ(toHex(next), toHex(Bytes(two.begin() + 16, two.end())));
}

struct XtsCase {
    const char* name;
    const char* key;   // data key then tweak key
    const char* unit;  // data unit number, 16 bytes little-endian
    const char* plain;
    const char* cipher;
};

const XtsCase kIeee1619[] = {
    {"vector 1", "0000000000000000000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "917cf69ebd68b2ec9b9fe9a3eadda692cd43d2f59598ed858c02c2652fbf922e"},
    {"vector 2", "1111111111111111111111111111111122222222222222222222222222222222", "33333333330000000000000000000000",
     "4444444444444444444444444444444444444444444444444444444444444444",
     "c454185e6a16936e39334038acef838bfb186fff7480adc4289382ecd6d394f0"},
    {"vector 15", "fffefdfcfbfaf9f8f7f6f5f4f3f2f1f0bfbebdbcbbbab9b8b7b6b5b4b3b2b1b0",
     "9a785634120000000000000000000000", "000102030405060708090a0b0c0d0e0f10", "6c1625db4671522d3d7599601de7ca09ed"},
};

TEST(AesModesTest, Ieee1619XtsVectors) {
    for (const auto& c : kIeee1619) {
        SCOPED_TRACE(c.name);
        uint32_t mode = AES_MODE_XTS | (512 << 8);
        AesParamsHolder params(mode);
        AesKeyHolder k(params.p, fromHex(c.key));
        Bytes ct = aesRun(params.p, k.k, mode, fromHex(c.unit), fromHex(c.plain), true);
        EXPECT_EQ(c.cipher, toHex(ct));
        EXPECT_EQ(c.plain, toHex(aesRun(params.p, k.k, mode, fromHex(c.unit), ct, false)));
    }
}

TEST(AesModesTest, XtsDataUnitsAgreeWithOpenSsl) {
    // Three units of 64 bytes and a last one of 37 bytes with cipher text stealing.
    const size_t unit = 64;
    for (size_t bits : {256, 512}) {
        Bytes key = randomBytes(bits / 8), iv = randomBytes(16), plain = randomBytes(3 * unit + 37);
        iv[15] = 0;  // keep the unit number from wrapping for the oracle's per-unit tweaks
        uint32_t mode = AES_MODE_XTS | (unit << 8);
        AesParamsHolder params(mode);
        AesKeyHolder k(params.p, key);
        Bytes ct = aesRun(params.p, k.k, mode, iv, plain, true);
        Bytes expected, tweak = iv;
        for (size_t off = 0; off < plain.size(); off += unit) {
            Bytes part(plain.begin() + off, plain.begin() + std::min(plain.size(), off + unit));
            Bytes enc = evpCrypt(bits == 256 ? EVP_aes_128_xts() : EVP_aes_256_xts(), true, key, tweak, part);
            expected.insert(expected.end(), enc.begin(), enc.end());
            for (auto& b : tweak) {
                if (++b != 0) break;
            }
        }
        EXPECT_EQ(toHex(expected), toHex(ct));
        EXPECT_EQ(toHex(plain), toHex(aesRun(params.p, k.k, mode, iv, ct, false)));
    }
}

}  // namespace
}  // namespace pav::crypto::test
