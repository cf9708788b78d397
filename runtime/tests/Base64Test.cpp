#include "runtime/string/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace b64 = orv::string::base64;

namespace {

// RFC 4648 section 10.
struct Vector {
    char const* plain;
    char const* encoded;
};
Vector const st_rfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

}  // namespace

TEST(Base64Test, EncodesAndDecodesRfcVectors) {
    for (auto const& v : st_rfc4648) {
        std::string out = "<";
        EXPECT_TRUE(b64::encode(out, v.plain));
        EXPECT_EQ(std::string("<") + v.encoded, out) << v.plain;
        std::string back = "<";
        EXPECT_TRUE(b64::decode(back, v.encoded));
        EXPECT_EQ(std::string("<") + v.plain, back) << v.encoded;
    }
}

TEST(Base64Test, AllByteValuesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    std::string encoded;
    ASSERT_TRUE(b64::encode(encoded, bytes));
    EXPECT_EQ(344u, encoded.size());
    EXPECT_EQ("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZH",
              encoded.substr(0, 96));
    EXPECT_EQ("+/w==", encoded.substr(339));
    std::string decoded;
    ASSERT_TRUE(b64::decode(decoded, encoded));
    EXPECT_EQ(bytes, decoded);
}

TEST(Base64Test, StrictDecodingRefusesAndLeavesOutputUnchanged) {
    char const* const refused[] = {
        "Zh==",        // leftover bits of the second character
        "Zm9=",        // leftover bits of the third character
        "Zg=a",        // "=" followed by an alphabet character
        "Z===",        // "=" in the second position
        "=g==",        // "=" in the first position
        "Zm9v\nYmFy",  // line break
        "Zm9vYmF",     // length not a multiple of 4
        "Zg==Zm9v",    // padding before the last group
        "Zm 9",        // whitespace
        "Zm9*",        // outside the alphabet
        "Zm9vYg=",     // short padding
    };
    for (char const* text : refused) {
        std::string out = "kept";
        EXPECT_FALSE(b64::decode(out, text)) << text;
        EXPECT_EQ("kept", out) << text;
    }
}

TEST(Base64Test, PositionAndCountSelectSubstring) {
    std::string out;
    EXPECT_TRUE(b64::encode(out, "xxfooyy", 2, 3));
    EXPECT_EQ("Zm9v", out);
    out.clear();
    EXPECT_TRUE(b64::encode(out, "xxfoo", 2, 100));
    EXPECT_EQ("Zm9v", out);
    out.clear();
    EXPECT_TRUE(b64::decode(out, "..Zm9v", 2));
    EXPECT_EQ("foo", out);
    out.clear();
    EXPECT_TRUE(b64::encode(out, "abc", 3));
    EXPECT_EQ("", out);
    try {
        b64::encode(out, "abc", 4);
        ADD_FAILURE();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ("orv::string::base64::encode: pos not in string", e.what());
    }
    try {
        b64::decode(out, "abc", 4);
        ADD_FAILURE();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ("orv::string::base64::decode: pos not in string", e.what());
    }
}

TEST(Base64Test, RangeFormsWorkOnBinary) {
    char const bytes[] = {'\0', '\xff', '\x10'};
    std::string out;
    EXPECT_TRUE(b64::encodeRange(out, bytes, bytes + 3));
    EXPECT_EQ("AP8Q", out);
    std::string back;
    EXPECT_TRUE(b64::decodeRange(back, out.data(), out.data() + out.size()));
    EXPECT_EQ(std::string(bytes, 3), back);
}
