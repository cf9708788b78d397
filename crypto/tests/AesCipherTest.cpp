// The AES block cipher against FIPS-197 Appendix C, and the key schedule's edge cases.
#include "crypto/provider/AesCipher.h"
#include "crypto/tests/AesTestSupport.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

struct Fips197Case {
    const char* key;
    const char* cipher;
    uint32_t rounds;
};

const Fips197Case kFips197[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a", 10},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089", 14},
};

const char* kFips197Plain = "00112233445566778899aabbccddeeff";

TEST(AesCipherTest, Fips197AppendixCThroughBlockFunctions) {
    for (const auto& c : kFips197) {
        Bytes key = fromHex(c.key);
        uint32_t schedule[60];
        ASSERT_EQ(RC_SUCCESS, aes_ExpandKey(key.data(), key.size() * 8, schedule));
        AesBlockKey rec{nullptr, schedule, aes_Rounds(key.size() * 8)};
        EXPECT_EQ(c.rounds, rec.rounds);
        Bytes out(16);
        AESBlockEncrypt(&rec, fromHex(kFips197Plain).data(), out.data());
        EXPECT_EQ(c.cipher, toHex(out));
        aes_InvertSchedule(schedule, rec.rounds);
        AESBlockDecrypt(&rec, out.data(), out.data());
        EXPECT_EQ(kFips197Plain, toHex(out));
    }
}

TEST(AesCipherTest, Fips197AppendixCThroughEcbContexts) {
    AesParamsHolder params(AES_MODE_ECB);
    for (const auto& c : kFips197) {
        Bytes key = fromHex(c.key);
        AesKeyHolder enc(params.p, key, husw_AESEncryptKeySet);
        AesKeyHolder dec(params.p, key, husw_AESDecryptKeySet);
        Bytes ct = aesRun(params.p, enc.k, AES_MODE_ECB, {}, fromHex(kFips197Plain), true);
        EXPECT_EQ(c.cipher, toHex(ct));
        EXPECT_EQ(kFips197Plain, toHex(aesRun(params.p, dec.k, AES_MODE_ECB, {}, ct, false)));
    }
}

TEST(AesCipherTest, KeyLengthsGiveRoundsAndScheduleWords) {
    AesParamsHolder params(AES_MODE_CBC);
    struct {
        size_t bits;
        uint32_t rounds, words;
    } cases[] = {{128, 10, 44}, {192, 12, 52}, {256, 14, 60}};
    for (const auto& c : cases) {
        AesKeyHolder key(params.p, randomBytes(c.bits / 8));
        EXPECT_EQ(c.rounds, key.key()->rounds);
        EXPECT_EQ(c.words, key.key()->scheduleWords);
    }
    Bytes key160 = randomBytes(20);
    _kc_Key k = nullptr;
    EXPECT_EQ(RC_KEY_LENGTH_UNSUPPORTED, husw_AESKeySet(params.p, 160, key160.data(), &k, params.g));
    EXPECT_EQ(nullptr, k);
}

TEST(AesCipherTest, XtsKeysAreTwoHalves) {
    AesParamsHolder params(AES_MODE_XTS | (512 << 8));
    AesKeyHolder k256(params.p, randomBytes(32));
    EXPECT_EQ(10u, k256.key()->rounds);
    EXPECT_NE(nullptr, k256.key()->tweakSchedule);
    AesKeyHolder k512(params.p, randomBytes(64));
    EXPECT_EQ(14u, k512.key()->rounds);
    Bytes key384 = randomBytes(48);
    _kc_Key k = nullptr;
    EXPECT_EQ(RC_KEY_LENGTH_UNSUPPORTED, husw_AESKeySet(params.p, 384, key384.data(), &k, params.g));
    EXPECT_EQ(RC_KEY_LENGTH_UNSUPPORTED, husw_AESKeySet(params.p, 128, key384.data(), &k, params.g));
}

}  // namespace
}  // namespace pav::crypto::test
