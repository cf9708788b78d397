#include "runtime/string/hex.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hex = orv::string::hex;

TEST(HexTest, AppendsInChosenCase) {
    unsigned char const bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    std::string out = "x";
    hex::append(out, bytes, 4);
    EXPECT_EQ("x000fa5ff", out);
    out.clear();
    hex::append(out, bytes, 4, hex::upper);
    EXPECT_EQ("000FA5FF", out);
    out.clear();
    hex::append(out, bytes, 4, 7);  // any flag other than 1 is lower case
    EXPECT_EQ("000fa5ff", out);
}

TEST(HexTest, WritesToStream) {
    unsigned char const bytes[] = {0xde, 0xad};
    std::ostringstream s;
    s << hex::Bytes{bytes, 2} << "/" << hex::Bytes{bytes, 2, hex::upper};
    EXPECT_EQ("dead/DEAD", s.str());
}

TEST(HexTest, ParsesFourDigitUnits) {
    struct Case {
        char const* text;
        bool ok;
        std::uint16_t value;
    } const cases[] = {
        {"0000", true, 0},
        {"00e9", true, 0xe9},
        {"D83d", true, 0xd83d},
        {"ffff", true, 0xffff},
        {"12g4", false, 0},
        {"12 4", false, 0},
        {"-123", false, 0},
        {"12\0"
         "4",
         false, 0},
    };
    for (auto const& c : cases) {
        std::uint16_t value = 0x5555;
        EXPECT_EQ(c.ok, hex::parseUnit(c.text, value)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.value, value) << c.text;
        }
    }
}
