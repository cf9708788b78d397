#include "runtime/pps/Attribute.h"

#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>
#include <sstream>

using orv::pps::Attribute;
using F = Attribute::Flags;

namespace {

std::string line(std::uint32_t flags, std::string const& encoding = "e") {
    std::string out = "before|";
    Attribute("a", encoding, "v", F::type(flags)).write(out);
    return out.substr(7);
}

std::string text(std::uint32_t flags) {
    std::ostringstream out;
    out << F::type(flags);
    return out.str();
}

}  // namespace

TEST(PpsAttributeTest, LinesByFlags) {
    struct Case {
        std::uint32_t flags;
        char const* line;
    } const cases[] = {
        {0, "a:e:v\n"},
        {F::Delete, "-a:e:v\n"},
        {F::NoPersist, "[n]a:e:v\n"},
        {F::Persist, "[-n]a:e:v\n"},
        {F::ListItem, "[i]a:e:v\n"},
        {F::DeleteListItem, "[-i]a:e:v\n"},
        {F::NoPersist | F::ListItem, "[ni]a:e:v\n"},
        {F::Persist | F::DeleteListItem, "[-n-i]a:e:v\n"},
        {F::Delete | F::NoPersist, "-[n]a:e:v\n"},
        {F::NoPersist | F::Persist, "a:e:v\n"},
        {F::NoPersist | F::Persist | F::ListItem, "[i]a:e:v\n"},
        {F::ListItem | F::DeleteListItem | F::Delete, "-a:e:v\n"},
        {F::Delete | F::ListItem, "-[i]a:e:v\n"},
        {32, "a:e:v\n"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.line, line(c.flags)) << c.flags;
    EXPECT_EQ("a::v\n", line(0, ""));
}

TEST(PpsAttributeTest, FlagText) {
    struct Case {
        std::uint32_t flags;
        char const* text;
    } const cases[] = {
        {0, "None"},
        {1, "Delete"},
        {3, "Delete|NoPersist"},
        {31, "Delete|NoPersist|Persist|ListItem|DeleteListItem"},
        {32, "0x20"},
        {33, "Delete|0x20"},
        {96, "0x60"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.text, text(c.flags));
    EXPECT_EQ(F::Delete | F::ListItem, F::type(9));
}

TEST(PpsAttributeTest, Equality) {
    Attribute base("a", "e", "v", F::None);
    EXPECT_EQ(base, Attribute("a", "e", "v"));
    EXPECT_NE(base, Attribute("a", "e", "v", F::Delete));
    EXPECT_NE(base, Attribute("a", "", "v"));
    EXPECT_NE(base, Attribute("a", "e", "w"));
    EXPECT_NE(base, Attribute("a", "e", "v", F::type(32)));
    EXPECT_EQ(Attribute("a", "v"), Attribute("a", "", "v"));
    EXPECT_NE(Attribute("a", std::string("v\0", 2)), Attribute("a", "v"));
}

TEST(PpsAttributeTest, ValidityOfValues) {
    zel::slog::SlogCapture capture;
    EXPECT_TRUE(Attribute("a", "plain value: with colon").isValid());
    EXPECT_TRUE(capture.records().empty());
    EXPECT_FALSE(Attribute("a", "one\ntwo").isValid());
    EXPECT_TRUE(capture.contains("orv::pps::Attribute: Invalid pps attribute value='one\ntwo'"));
    EXPECT_FALSE(Attribute("a", std::string("x\0y", 3)).isValid());
}

TEST(PpsAttributeTest, WritableNamesAndEncodings) {
    zel::slog::SlogCapture capture;
    EXPECT_TRUE(Attribute("a", "json", "{\"x\":1}").isWritable());
    EXPECT_FALSE(Attribute("a:b", "v").isWritable());
    EXPECT_FALSE(Attribute("a\nb", "v").isWritable());
    EXPECT_FALSE(Attribute("a", "e:x", "v").isWritable());
    EXPECT_TRUE(capture.contains("Invalid pps attribute name='a:b'"));
}
