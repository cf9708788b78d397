#include "runtime/string/utf8.h"

#include "runtime/tests/Oracle.h"

#include <gtest/gtest.h>

#include <utility>

namespace utf8 = orv::string::utf8;
using pav::testing::fromHex;

TEST(Utf8Test, DecodesAndSkipsMalformedSequencesWhole) {
    // Input in hex, then (code point, position after the call) for each call until the end.
    struct Case {
        char const* hex;
        std::vector<std::pair<std::int32_t, std::size_t>> steps;
    } const cases[] = {
        {"41", {{0x41, 1}}},
        {"c3a9", {{0xe9, 2}}},
        {"e282ac", {{0x20ac, 3}}},
        {"f09f9880", {{0x1f600, 4}}},
        {"f48fbfbf", {{0x10ffff, 4}}},
        {"80", {{-1, 1}}},
        {"bf41", {{-1, 1}, {0x41, 2}}},
        {"f841", {{-1, 1}, {0x41, 2}}},
        {"c0af41", {{-1, 2}, {0x41, 3}}},  // overlong, lead C0 takes two bytes
        {"c1bf", {{-1, 2}}},
        {"e08080", {{-1, 3}}},  // overlong three-byte form
        {"eda080", {{-1, 3}}},  // surrogate
        {"f0808080", {{-1, 4}}},
        {"f4908080", {{-1, 4}}},               // above U+10FFFF
        {"f580808041", {{-1, 4}, {0x41, 5}}},  // F5 takes four bytes
        {"c34141", {{-1, 2}, {0x41, 3}}},      // bad continuation consumed with its lead
        {"e282", {{-1, 2}}},                   // truncated at the end
        {"e2824141", {{-1, 3}, {0x41, 4}}},
    };
    for (auto const& c : cases) {
        std::string bytes = fromHex(c.hex);
        std::size_t position = 0;
        for (auto const& [cp, after] : c.steps) {
            EXPECT_EQ(cp, utf8::decode(bytes.data(), bytes.size(), position)) << c.hex;
            EXPECT_EQ(after, position) << c.hex;
        }
        EXPECT_EQ(-1, utf8::decode(bytes.data(), bytes.size(), position)) << c.hex;
        EXPECT_EQ(bytes.size(), position) << c.hex;
    }
}

TEST(Utf8Test, ValidityAgreesWithPython) {
    // Every lead byte with every second byte, padded with continuation bytes to the lead's form.
    std::vector<std::string> inputs;
    for (int lead = 0xc0; lead <= 0xf7; ++lead) {
        std::size_t form = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        for (int second = 0x70; second <= 0xc0; ++second) {
            std::string s;
            s.push_back(static_cast<char>(lead));
            s.push_back(static_cast<char>(second));
            while (s.size() < form) s.push_back('\x85');
            inputs.push_back(s);
        }
    }
    auto expected = pav::testing::pythonOracle(
        "def f(b):\n"
        "    try:\n"
        "        return b.decode(\"utf-8\").encode(\"utf-32-be\")\n"
        "    except UnicodeDecodeError:\n"
        "        return b\"\"\n",
        inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::size_t position = 0;
        std::int32_t cp = utf8::decode(inputs[i].data(), inputs[i].size(), position);
        EXPECT_EQ(inputs[i].size(), position) << pav::testing::toHex(inputs[i]);
        if (expected[i].size() == 4) {
            auto const* p = reinterpret_cast<unsigned char const*>(expected[i].data());
            std::int32_t want = (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
            EXPECT_EQ(want, cp) << pav::testing::toHex(inputs[i]);
        } else {
            EXPECT_EQ(-1, cp) << pav::testing::toHex(inputs[i]);
        }
    }
}

TEST(Utf8Test, AppendsStandardForms) {
    struct Case {
        std::uint32_t cp;
        char const* hex;
    } const cases[] = {
        {0, "00"},          {0x7f, "7f"},       {0x80, "c280"},        {0x7ff, "dfbf"},        {0x800, "e0a080"},
        {0xd83d, "eda0bd"}, {0xffff, "efbfbf"}, {0x10000, "f0908080"}, {0x10ffff, "f48fbfbf"},
    };
    for (auto const& c : cases) {
        std::string out;
        utf8::append(out, c.cp);
        EXPECT_EQ(c.hex, pav::testing::toHex(out)) << c.cp;
    }
}

TEST(Utf8Test, AdvanceCountsCharacters) {
    std::string const text =
        "a\xc3\xa9"
        "b\xe2\x82\xac";  // a, e acute, b, euro sign
    char const* b = text.data();
    char const* e = b + text.size();
    struct Case {
        std::size_t n;
        std::size_t offset;
    } const cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 7}, {5, 7}, {100, 7}};
    for (auto const& c : cases) EXPECT_EQ(c.offset, static_cast<std::size_t>(utf8::advance(b, e, c.n) - b)) << c.n;

    std::string const two = "a\xc3\xa9";
    EXPECT_EQ(two.data() + 1, utf8::advance(two.data(), two.data() + 3, 1));
    EXPECT_EQ(two.data() + 3, utf8::advance(two.data(), two.data() + 3, 2));
    EXPECT_EQ(b, utf8::advance(b, b, 0));
}
