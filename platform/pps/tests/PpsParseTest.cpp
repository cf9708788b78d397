#include "platform/pps/ppsparse.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Line {
    int status;
    std::string object;
    std::string name;
    std::string encoding;
    std::string value;
    int flags;
    unsigned options;
    unsigned mask;
};

std::vector<Line> parse(std::string text) {
    std::vector<Line> lines;
    char* cursor = text.data();
    pps_attrib_t info;
    for (;;) {
        int status = ppsparse(&cursor, nullptr, nullptr, &info, 0);
        if (status == PPS_END) return lines;
        auto s = [](char const* p) { return std::string(p ? p : ""); };
        lines.push_back(Line{status, s(info.obj_name), s(info.attr_name), s(info.encoding), s(info.value), info.flags,
                             info.options, info.option_mask});
        if (status == PPS_ERROR) lines.back().value = s(info.line);
    }
}

}  // namespace

TEST(PpsParseTest, LineKinds) {
    struct Case {
        char const* line;
        int status;
        char const* object;
        int flags;
    } const cases[] = {
        {"@pav.12", PPS_OBJECT, "@pav.12", 0},
        {"*@pav", PPS_OBJECT, "@pav", PPS_PURGED},
        {"+@pav.1.nx.p2.u3.g4", PPS_OBJECT_CREATED, "@pav.1.nx.p2.u3.g4", 0},
        {"-@pav.1", PPS_OBJECT_DELETED, "@pav.1", 0},
        {"#@pav", PPS_OBJECT_TRUNCATED, "@pav", 0},
        {"|@pav", PPS_DELTA_PURGED, "@pav", 0},
        {"%@pav", PPS_ERROR, "", 0},
    };
    for (auto const& c : cases) {
        auto lines = parse(std::string(c.line) + "\n");
        ASSERT_EQ(1u, lines.size()) << c.line;
        EXPECT_EQ(c.status, lines[0].status) << c.line;
        EXPECT_EQ(c.object, lines[0].object) << c.line;
        EXPECT_EQ(c.flags, lines[0].flags) << c.line;
    }
}

TEST(PpsParseTest, AttributeLines) {
    struct Case {
        char const* line;
        int status;
        char const* name;
        char const* encoding;
        char const* value;
        unsigned options;
        unsigned mask;
    } const cases[] = {
        {"msg::Hello", PPS_ATTRIBUTE, "msg", "", "Hello", 0, 0},
        {"dat:json:{\"a\":\"b:c\"}", PPS_ATTRIBUTE, "dat", "json", "{\"a\":\"b:c\"}", 0, 0},
        {"[n]t:n:5", PPS_ATTRIBUTE, "t", "n", "5", PPS_NOPERSIST, PPS_NOPERSIST},
        {"[i]t::x", PPS_ATTRIBUTE, "t", "", "x", PPS_ITEM, PPS_ITEM},
        {"[ni]t::x", PPS_ATTRIBUTE, "t", "", "x", PPS_NOPERSIST | PPS_ITEM, PPS_NOPERSIST | PPS_ITEM},
        {"[-n-i]t::x", PPS_ATTRIBUTE, "t", "", "x", 0, PPS_NOPERSIST | PPS_ITEM},
        {"[n,i]t::x", PPS_ATTRIBUTE, "t", "", "x", PPS_NOPERSIST | PPS_ITEM, PPS_NOPERSIST | PPS_ITEM},
        {"-gone", PPS_ATTRIBUTE_DELETED, "gone", "", "", 0, 0},
        {"-gone::", PPS_ATTRIBUTE_DELETED, "gone", "", "", 0, 0},
        {"-[i]gone:e:v", PPS_ATTRIBUTE_DELETED, "gone", "e", "v", PPS_ITEM, PPS_ITEM},
        {"t::", PPS_ATTRIBUTE, "t", "", "", 0, 0},
        {":e:v", PPS_ATTRIBUTE, "", "e", "v", 0, 0},
        {"no colons", PPS_ERROR, "", "", "no colons", 0, 0},
        {"one:colon", PPS_ERROR, "", "", "one:colon", 0, 0},
        {"[x]t::v", PPS_ERROR, "", "", "[x]t::v", 0, 0},
        {"[n t::v", PPS_ERROR, "", "", "[n t::v", 0, 0},
    };
    for (auto const& c : cases) {
        auto lines = parse(std::string("@o\n") + c.line + "\n");
        ASSERT_EQ(2u, lines.size()) << c.line;
        Line const& l = lines[1];
        EXPECT_EQ(c.status, l.status) << c.line;
        if (c.status != PPS_ERROR) {
            EXPECT_EQ(c.name, l.name) << c.line;
            EXPECT_EQ(c.encoding, l.encoding) << c.line;
        }
        EXPECT_EQ(c.value, l.value) << c.line;
        EXPECT_EQ(c.options, l.options) << c.line;
        EXPECT_EQ(c.mask, l.mask) << c.line;
    }
}

TEST(PpsParseTest, FrameWithoutFinalNewlineAndBlankLines) {
    auto lines = parse("\n@o\n\na::1\nb::2");
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("a", lines[1].name);
    EXPECT_EQ("2", lines[2].value);
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("\n\n").empty());
}
