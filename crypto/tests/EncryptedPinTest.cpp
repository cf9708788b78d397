// The encrypted value format: opened with `openssl enc`, and the length prefix as its integrity check.
#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "crypto/tests/Shell.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/pin/Pin.h"
#include "runtime/string/base64.h"
#include "runtime/string/hex.h"

#include <gtest/gtest.h>

namespace {

using namespace pav::crypto;

std::string hexOf(const std::string& bytes) {
    std::string out;
    orv::string::hex::append(out, bytes.data(), bytes.size());
    return out;
}

std::string decoded(const std::string& text) {
    std::string out;
    EXPECT_TRUE(orv::string::base64::decode(out, text));
    return out;
}

TEST(EncryptedPin, OpensWithOpensslEnc) {
    test::Shell shell;
    ASSERT_TRUE(shell.ok());
    struct Case {
        size_t keySize;
        std::string value;
        bool prefix;
    } const cases[] = {
        {32, "2a3b4c5d", true},
        {16, "user@example.com", true},
        {24, std::string(14, 'x'), true},
        {32, std::string("\x00\x01\xfe\xff", 4) + std::string(40, 'k'), false},
        {32, "", true},
    };
    for (const auto& c : cases) {
        std::string key;
        for (size_t i = 0; i < c.keySize; ++i) key += char(i * 37 + 11);
        std::string text;
        ASSERT_TRUE(encryptPin(key, c.value, text, c.prefix));
        shell.write("in.b64", text + "\n");
        std::string opened;
        std::string cipher = "aes-" + std::to_string(c.keySize * 8) + "-cbc";
        ASSERT_TRUE(shell.run(
            "openssl enc -d -" + cipher + " -a -A -K " + hexOf(key) + " -iv " + std::string(32, '0') + " -in in.b64",
            opened));
        std::string expected = c.value;
        if (c.prefix) expected = std::string{char(c.value.size() >> 8), char(c.value.size() & 0xff)} + expected;
        EXPECT_EQ(hexOf(expected), hexOf(opened)) << c.value;

        std::string back;
        ASSERT_TRUE(decryptPinData(key, text, back, c.prefix));
        EXPECT_EQ(c.value, back);
    }
}

TEST(EncryptedPin, Sizes) {
    std::string key(32, 'k'), text;
    ASSERT_TRUE(encryptPin(key, "0123abcd", text, true));
    EXPECT_EQ(24u, text.size());
    EXPECT_EQ(16u, decoded(text).size());
    text.clear();
    ASSERT_TRUE(encryptPin(key, std::string(14, 'a'), text, true));
    EXPECT_EQ(32u, decoded(text).size());
}

TEST(EncryptedPin, OutputIsAppended) {
    std::string key(16, 'k'), text("head:");
    ASSERT_TRUE(encryptPin(key, "abc", text, false));
    EXPECT_EQ(0u, text.find("head:"));
    EXPECT_EQ(5u + 24u, text.size());
}

TEST(EncryptedPin, PrefixMismatchAndWrongKeyFail) {
    std::string key(32, 'k'), text, out;
    ASSERT_TRUE(encryptPin(key, "abcdefgh", text, false));
    EXPECT_FALSE(decryptPinData(key, text, out, true));
    text.clear();
    ASSERT_TRUE(encryptPin(key, "abcdefgh", text, true));
    EXPECT_FALSE(decryptPinData(std::string(32, 'j'), text, out, true));
    EXPECT_FALSE(decryptPinData(key, "not base64!", out, true));
    EXPECT_FALSE(decryptPinData(key, "", out, true));
}

TEST(EncryptedPin, KeySizes) {
    zel::slog::SlogCapture capture;
    std::string text, out;
    EXPECT_FALSE(encryptPin(std::string(20, 'k'), "abcd", text, true));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(capture.texts().empty());

    ASSERT_TRUE(encryptPin(std::string(16, 'k'), "abcd", text, true));
    EXPECT_FALSE(decryptPinData(std::string(20, 'k'), text, out, true));
    EXPECT_TRUE(capture.contains("pav::crypto::keystead: pav::crypto::keystead_error: Could not create KcResource"));
}

TEST(EncryptedPin, ValueTooLongForThePrefixIsRefused) {
    std::string key(16, 'k'), text, out;
    EXPECT_FALSE(encryptPin(key, std::string(0x10000, 'a'), text, true));
    ASSERT_TRUE(encryptPin(key, std::string(0xFFFF, 'a'), text, true));
    ASSERT_TRUE(decryptPinData(key, text, out, true));
    EXPECT_EQ(0xFFFFu, out.size());
}

TEST(EncryptedPin, DecryptPin) {
    std::string key(24, 'p'), text;
    ASSERT_TRUE(encryptPin(key, "AB1F", text, true));
    EXPECT_EQ("0000ab1f", decryptPin(key, text).text());

    text.clear();
    ASSERT_TRUE(encryptPin(key, "xyz", text, true));
    try {
        decryptPin(key, text);
        FAIL();
    } catch (const pin_encryption_error& e) {
        EXPECT_EQ(std::string("pav::crypto::pin_encryption_error: Failed to decrypt pin: orv::pin::invalid_pin: xyz"),
                  e.what());
    }
    try {
        decryptPin(std::string(24, 'q'), text);
        FAIL();
    } catch (const pin_encryption_error& e) {
        EXPECT_EQ(std::string("pav::crypto::pin_encryption_error: Failed to decrypt pin"), e.what());
    }
}

}  // namespace
