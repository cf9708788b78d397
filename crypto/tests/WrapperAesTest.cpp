// AES-CBC operations of the wrapper against OpenSSL, and the prefixed form.
#include "crypto/keystead/aes.h"
#include "crypto/pkcs7.h"
#include "crypto/tests/Shell.h"
#include "platform/slog/SlogCapture.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>

#include <unistd.h>

namespace {

using namespace pav::crypto::keystead;

std::string randomText(std::mt19937& rng, size_t n) {
    std::string out(n, '\0');
    for (auto& c : out) c = char(rng());
    return out;
}

// OpenSSL's AES-CBC with or without its PKCS#7 padding.
std::string opensslCbc(bool encrypt, const std::string& key, const std::string& iv, const std::string& in, bool pad) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                                                  : EVP_aes_256_cbc();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EXPECT_EQ(1, EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                   reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0));
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    std::string out(in.size() + 32, '\0');
    int n = 0, m = 0;
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    EXPECT_EQ(1, EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(in.data()), int(in.size())));
    EXPECT_EQ(1, EVP_CipherFinal_ex(ctx.get(), o + n, &m));
    out.resize(size_t(n + m));
    return out;
}

TEST(WrapperAes, EncryptAndDecryptMatchOpenSsl) {
    std::mt19937 rng(7);
    for (size_t keySize : {16u, 24u, 32u}) {
        for (size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
            std::string key = randomText(rng, keySize), iv = randomText(rng, 16);
            std::string plaintext = randomText(rng, length);
            std::string padded = plaintext;
            pav::crypto::pkcs7Pad(padded, 16);
            std::string ciphertext(padded.size(), '\0');
            ASSERT_TRUE(aesEncrypt(key, padded, iv, &ciphertext[0]));
            EXPECT_EQ(opensslCbc(true, key, iv, plaintext, true), ciphertext) << keySize << "/" << length;

            std::string output(ciphertext.size(), '\0');
            ASSERT_TRUE(aesDecrypt(key, ciphertext.size(), ciphertext.data(), iv, output));
            EXPECT_EQ(plaintext, output);
        }
    }
}

TEST(WrapperAes, BadPaddingIsAFailure) {
    std::string key(16, 'k'), iv(16, '\0');
    // A block whose plaintext ends in 0x00: no valid padding.
    std::string block = opensslCbc(true, key, iv, std::string(16, '\0'), false);
    std::string output(block.size(), '\0');
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(aesDecrypt(key, block.size(), block.data(), iv, output));
    EXPECT_TRUE(capture.contains("pav::crypto::keystead: pav::crypto::keystead_error: "));

    // A wrong key almost always gives bad padding.
    std::string good = opensslCbc(true, key, iv, "secret value", true);
    int failures = 0;
    for (char c = 'a'; c < 'a' + 20; ++c) {
        std::string out(good.size(), '\0');
        failures += !aesDecrypt(std::string(16, c), good.size(), good.data(), iv, out);
    }
    EXPECT_GE(failures, 18);
}

TEST(WrapperAes, ToolkitRefusalsAreLoggedFailures) {
    zel::slog::SlogCapture capture;
    std::string in(16, 'a'), out(16, '\0');
    // A 20-byte key, and a length that is not whole blocks.
    EXPECT_FALSE(aesEncrypt(std::string(20, 'k'), in, std::string(16, '\0'), &out[0]));
    EXPECT_FALSE(aesDecrypt(std::string(16, 'k'), 15, in.data(), std::string(16, '\0'), out));
    auto texts = capture.texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u,
              texts[0].find("pav::crypto::keystead: pav::crypto::keystead_error: Could not create KcResource; error="));
    EXPECT_EQ(0u, texts[1].find("pav::crypto::keystead: pav::crypto::keystead_error: Could not AES decrypt; error="));
}

TEST(WrapperAes, PrefixedRoundTripAndLayout) {
    std::string key(16, '\x42');
    std::string a, b;
    ASSERT_TRUE(aesEncryptWithPrefix(key, "hello", a));
    ASSERT_TRUE(aesEncryptWithPrefix(key, "hello", b));
    ASSERT_EQ(4u + 16u, a.size());
    EXPECT_NE(a, b);
    uint32_t first, second;
    std::memcpy(&first, a.data(), 4);
    std::memcpy(&second, b.data(), 4);
    EXPECT_EQ(first + 1, second);

    // The IV is the prefix and 12 zero bytes; the ciphertext is plain CBC with PKCS#7.
    std::string iv = a.substr(0, 4) + std::string(12, '\0');
    EXPECT_EQ(opensslCbc(true, key, iv, "hello", true), a.substr(4));

    std::string plain;
    ASSERT_TRUE(aesDecryptWithPrefix(key, a, plain));
    EXPECT_EQ("hello", plain);
    ASSERT_TRUE(aesDecryptWithPrefix(key, b, plain));
    EXPECT_EQ("hello", plain);
}

// Run on its own in a fresh process by the test below: prints the first prefix of the process.
TEST(WrapperAes, DISABLED_PrintFirstPrefix) {
    std::string out;
    ASSERT_TRUE(aesEncryptWithPrefix(std::string(16, 'k'), "x", out));
    uint32_t prefix;
    std::memcpy(&prefix, out.data(), 4);
    std::printf("prefix=%08x\n", prefix);
}

// A counter from 0 in each process would repeat IVs under a key kept across restarts.
TEST(WrapperAes, FreshProcessesStartFromDifferentPrefixes) {
    std::string const command =
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX /proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=WrapperAes.DISABLED_PrintFirstPrefix";
    pav::crypto::test::Shell shell;
    std::set<std::string> prefixes;
    for (int run = 0; run < 2; ++run) {
        std::string output;
        ASSERT_TRUE(shell.run(command, output));
        auto at = output.find("prefix=");
        ASSERT_NE(std::string::npos, at) << output;
        prefixes.insert(output.substr(at, 15));
    }
    EXPECT_EQ(2u, prefixes.size());
}

TEST(WrapperAes, PrefixedRefusals) {
    zel::slog::SlogCapture capture;
    std::string out;
    EXPECT_FALSE(aesEncryptWithPrefix(std::string(24, 'k'), "x", out));
    EXPECT_FALSE(aesDecryptWithPrefix(std::string(16, 'k'), "abc", out));
    EXPECT_FALSE(aesDecryptWithPrefix(std::string(24, 'k'), std::string(20, 'a'), out));
    EXPECT_TRUE(capture.texts().empty());
}

}  // namespace
