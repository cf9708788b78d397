#include "runtime/pin/Pin.h"
#include "runtime/pin/exceptions.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using orv::pin::Pin;

TEST(PinTest, CanonicalForms) {
    struct Case {
        char const* text;
        char const* canonical;
    } cases[] = {{"2A3B4C5D", "2a3b4c5d"}, {"1f", "0000001f"}, {"0", "00000000"}, {"abcdef01", "abcdef01"}};
    for (auto const& c : cases) {
        EXPECT_EQ(Pin(c.text).text(), c.canonical);
        ASSERT_TRUE(Pin::parse(c.text)) << c.text;
        EXPECT_EQ(Pin::parse(c.text)->text(), c.canonical);
    }
    EXPECT_EQ(Pin("0"), Pin::m_zero);
    EXPECT_EQ(Pin("0000000A"), Pin("a"));
    EXPECT_EQ(Pin("xx12ab", 2, 4).text(), "000012ab");
}

TEST(PinTest, RefusedTexts) {
    struct Case {
        char const* text;
        char const* what;
    } cases[] = {{"", "orv::pin::invalid_pin: "},
                 {"123456789", "orv::pin::invalid_pin: 123456789"},
                 {"12 4", "orv::pin::invalid_pin: 12 4"},
                 {"0x12", "orv::pin::invalid_pin: 0x12"},
                 {"ABg", "orv::pin::invalid_pin: abg"}};  // letters before the bad one already lowered
    for (auto const& c : cases) {
        EXPECT_FALSE(Pin::parse(c.text)) << c.text;
        try {
            Pin p(c.text);
            ADD_FAILURE() << c.text;
        } catch (orv::pin::invalid_pin const& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
    }
}

TEST(PinTest, StreamInputSetsFailbitAndKeepsTheOldValue) {
    std::istringstream in("1A zz");
    Pin first, second("beef");
    in >> first;
    EXPECT_TRUE(in);
    EXPECT_EQ(first.text(), "0000001a");
    in >> second;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(second.text(), "0000beef");
}

TEST(PinTest, OrderAndDisplay) {
    std::set<Pin> pins{Pin("b"), Pin("a"), Pin("ffffffff"), Pin("10")};
    std::ostringstream out;
    for (auto const& p : pins) out << p << " ";
    EXPECT_EQ(out.str(), "0000000a 0000000b 00000010 ffffffff ");
    EXPECT_EQ(orv::pin::toUpper(Pin("09abcdef")), "09ABCDEF");
}

}  // namespace
