// Every byte value at every place of a longer plain run: the escaping must not depend on where the
// byte falls in the text.
#include "runtime/json/escape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string escapedByte(unsigned char b) {
    switch (b) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case 0x08: return "\\b";
    case 0x0C: return "\\f";
    case 0x0A: return "\\n";
    case 0x0D: return "\\r";
    case 0x09: return "\\t";
    default: break;
    }
    if (b < 0x20 || b == 0x7F) {
        char text[7];
        std::snprintf(text, sizeof text, "\\u%04x", b);
        return text;
    }
    return std::string(1, static_cast<char>(b));
}

}  // namespace

TEST(JsonEscapeScanTest, EveryByteAtEveryOffset) {
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < 19; ++at) {
            std::string const before(at, 'a');
            std::string const after(19 - at, '\xc3');
            std::string out;
            orv::json::escape(out, before + static_cast<char>(b) + after);
            ASSERT_EQ(before + escapedByte(static_cast<unsigned char>(b)) + after, out) << b << " at " << at;
        }
    }
}

// Texts longer than the pieces they are escaped in, and members on both sides of the size that is
// still built in one piece: nothing lost or doubled where a piece ends.
TEST(JsonEscapeScanTest, LongTextsAndMembersAcrossPieces) {
    char const mix[] = "a\x01\"\xe2\x82\xac\\\n";
    for (std::size_t size : {0, 1, 100, 120, 121, 127, 128, 129, 255, 256, 257, 700}) {
        for (bool plain : {true, false}) {
            std::string text, expected;
            for (std::size_t i = 0; i < size; ++i) {
                char const c = plain ? static_cast<char>('a' + i % 26) : mix[i % (sizeof mix - 1)];
                text += c;
                expected += escapedByte(static_cast<unsigned char>(c));
            }
            std::string out;
            orv::json::escape(out, text);
            ASSERT_EQ(expected, out) << size << (plain ? " plain" : " mixed");
            out.clear();
            orv::json::writeMember(out, ',', "k\"", text.data(), text.size());
            ASSERT_EQ(",\"k\\\"\":\"" + expected + "\"", out) << size << (plain ? " plain" : " mixed");
            out.clear();
            orv::json::writeMember(out, '\0', text, nullptr, 0);
            ASSERT_EQ("\"" + expected + "\":", out) << size << (plain ? " plain" : " mixed");
        }
    }
}
