#include "runtime/string/iso8859.h"
#include "runtime/string/utf16.h"
#include "runtime/string/utf8.h"
#include "runtime/string/windows1252.h"

#include "runtime/tests/Oracle.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace utf16 = orv::string::utf16;
using pav::testing::fromHex;
using pav::testing::toHex;

namespace {

// Well-formed UTF-8 texts: ASCII, Latin-1, other BMP characters, astral characters, a NUL.
std::vector<std::string> const st_texts = {
    "",
    "hello, world",
    "caf\xc3\xa9 \xc3\xbf\xc2\xa0\xc2\x80",
    "\xe2\x82\xac 5",
    "\xe4\xb8\xad\xe6\x96\x87",
    "\xf0\x9f\x98\x80!\xf4\x8f\xbf\xbf",
    std::string("a\0b", 3),
    "\xef\xbf\xbf\xee\x80\x80",
};

}  // namespace

TEST(CharsetTest, Iso8859AgreesWithPython) {
    auto expected = pav::testing::pythonOracle(
        "def f(b):\n    return b.decode(\"utf-8\").encode(\"latin-1\", \"replace\")\n", st_texts);
    for (std::size_t i = 0; i < st_texts.size(); ++i) {
        std::string out;
        orv::string::iso8859::fromUtf8(out, st_texts[i]);
        EXPECT_EQ(toHex(expected[i]), toHex(out)) << toHex(st_texts[i]);
    }
}

TEST(CharsetTest, Iso8859MarksMalformedInput) {
    struct Case {
        char const* in;
        char const* out;
    } const cases[] = {
        {"c3a9", "e9"},          // two-byte letter below U+0100
        {"e282ac", "3f"},        // three-byte character
        {"41c0af42", "413f42"},  // overlong sequence, one "?"
        {"ff", "3f"},           {"e282", "3f"},
    };
    for (auto const& c : cases) {
        std::string out;
        orv::string::iso8859::fromUtf8(out, fromHex(c.in));
        EXPECT_EQ(c.out, toHex(out)) << c.in;
    }
    std::string out;
    EXPECT_THROW(orv::string::iso8859::fromUtf8(out, "ab", 3), std::out_of_range);
}

TEST(CharsetTest, Utf16AgreesWithPythonBothWays) {
    for (int order : {utf16::bigEndian, utf16::littleEndian}) {
        std::string codec = order == utf16::bigEndian ? "utf-16-be" : "utf-16-le";
        auto expected = pav::testing::pythonOracle(
            "def f(b):\n    return b.decode(\"utf-8\").encode(\"" + codec + "\")\n", st_texts);
        for (std::size_t i = 0; i < st_texts.size(); ++i) {
            std::string wide;
            utf16::fromUtf8(wide, st_texts[i], 0, std::string::npos, order);
            EXPECT_EQ(toHex(expected[i]), toHex(wide)) << codec << " " << toHex(st_texts[i]);
            std::string back;
            EXPECT_TRUE(utf16::toUtf8(back, expected[i], 0, std::string::npos, order));
            EXPECT_EQ(toHex(st_texts[i]), toHex(back)) << codec;
        }
    }
}

TEST(CharsetTest, Utf16DropsUnpairedSurrogates) {
    struct Case {
        char const* be;
        bool ok;
        char const* utf8;
    } const cases[] = {
        {"d83dde00", true, "f09f9880"},  // pair gives one 4-byte character
        {"0041dc000042", true, "4142"},  // lone low surrogate disappears
        {"0041d83d", true, "41"},        // high surrogate at the end ends the text
        {"d83d00410042", true, "42"},    // high surrogate and the unit after it both dropped
        {"004100", false, ""},           // odd byte count
        {"", true, ""},
    };
    for (auto const& c : cases) {
        std::string out = "";
        EXPECT_EQ(c.ok, utf16::toUtf8(out, fromHex(c.be), 0, std::string::npos, utf16::bigEndian)) << c.be;
        EXPECT_EQ(c.utf8, toHex(out)) << c.be;
    }
    // Little-endian and any order other than 1.
    std::string out;
    EXPECT_TRUE(utf16::toUtf8(out, fromHex("3dd800de"), 0, std::string::npos, 7));
    EXPECT_EQ("f09f9880", toHex(out));
}

TEST(CharsetTest, Utf16FromUtf8SkipsMalformedAndHonoursPosition) {
    std::string out;
    utf16::fromUtf8(out, fromHex("41c0af42"), 0, std::string::npos, utf16::bigEndian);
    EXPECT_EQ("00410042", toHex(out));
    out.clear();
    utf16::fromUtf8(out, "xyz", 1, 1, utf16::littleEndian);
    EXPECT_EQ("7900", toHex(out));
    out.clear();
    EXPECT_TRUE(utf16::toUtf8(out, fromHex("ff0041"), 1, 2, utf16::bigEndian));
    EXPECT_EQ("41", toHex(out));
    try {
        utf16::toUtf8(out, "ab", 3, 1, 1);
        ADD_FAILURE();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ("orv::string::utf16::toUtf8: pos exceeds bounds of input", e.what());
    }
    try {
        utf16::fromUtf8(out, "ab", 3, 1, 1);
        ADD_FAILURE();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ("orv::string::utf16::fromUtf8: pos exceeds bounds of input", e.what());
    }
}

TEST(CharsetTest, Windows1252AgreesWithPythonExceptUnassignedBytes) {
    std::vector<std::string> bytes;
    for (int b = 0; b < 256; ++b) bytes.emplace_back(1, static_cast<char>(b));
    // Python refuses the five unassigned bytes; those keep their own value.
    auto expected = pav::testing::pythonOracle(
        "def f(b):\n"
        "    try:\n"
        "        return b.decode(\"cp1252\").encode(\"utf-8\")\n"
        "    except UnicodeDecodeError:\n"
        "        return b\"\"\n",
        bytes);
    std::vector<int> unassigned;
    for (int b = 0; b < 256; ++b) {
        std::string out;
        orv::string::windows1252::toUtf8(out, bytes[b].data(), bytes[b].data() + 1);
        if (expected[b].empty()) {
            unassigned.push_back(b);
            std::string own;
            orv::string::utf8::append(own, static_cast<std::uint32_t>(b));
            EXPECT_EQ(toHex(own), toHex(out)) << b;
        } else {
            EXPECT_EQ(toHex(expected[b]), toHex(out)) << b;
        }
    }
    EXPECT_EQ((std::vector<int>{0x81, 0x8d, 0x8f, 0x90, 0x9d}), unassigned);
}

TEST(CharsetTest, Windows1252LegacyText) {
    std::string const in = fromHex("486980");
    std::string out;
    orv::string::windows1252::toUtf8(out, in.data(), in.data() + in.size());
    EXPECT_EQ("Hi\xe2\x82\xac", out);
}
