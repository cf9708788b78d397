#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace p = orv::json::parser;

namespace {

std::string parseError(std::string const& text) {
    try {
        p::Value v(text);
    } catch (p::invalid_json const& e) {
        return e.what();
    }
    return "parsed";
}

std::string const st_prefix = "orv::json::parser::invalid_json: ";

}  // namespace

TEST(JsonParserTest, AcceptsDocuments) {
    struct Case {
        char const* text;
        char const* printed;
    } const cases[] = {
        {" 42 ", "42"},
        {"true", "true"},
        {"null", "null"},
        {"\"s\"", "\"s\""},
        {"-0", "-0"},
        {"0.5", "0.5"},
        {"1E+9", "1E+9"},
        {"1.50e+3", "1.50e+3"},
        {"-12.25e-7", "-12.25e-7"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"\v\f[ 1 ,\t2 ,\r\n{ \"a\" : [ ] } ]\v", "[1,2,{\"a\":[]}]"},
        {"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
        {"[\"\\/\\q\"]", "[\"/q\"]"},
        {"{\"k\\\"q\":\"tab\\there\"}", "{\"k\\\"q\":\"tab\\there\"}"},
    };
    for (auto const& c : cases) {
        p::Value v(c.text);
        std::string out;
        v.write(out);
        EXPECT_EQ(c.printed, out) << c.text;
    }
}

TEST(JsonParserTest, NumberGrammar) {
    for (char const* good : {"0", "-0", "0.5", "1E+9", "10", "-1.0e-0", "123456789012345678901234567890"}) {
        p::Value v(good);
        EXPECT_EQ(p::Scalar::Number, v.asScalar().type()) << good;
        EXPECT_EQ(good, v.asScalar().text());
    }
    for (char const* bad : {"01", "1.", ".5", "+1", "0x10", "NaN", "1e", "-", "1e+", "--1", "1.5.5", "Infinity",
                            "truex", "nul", "True"}) {
        EXPECT_EQ(st_prefix + "illegal scalar value \"" + bad + "\" at position " + std::to_string(strlen(bad)) + ": " +
                      bad + "<--HERE--",
                  parseError(bad))
            << bad;
    }
}

TEST(JsonParserTest, SyntaxErrorsNameMessageAndPosition) {
    struct Case {
        char const* text;
        char const* message;
    } const cases[] = {
        {"", "premature end of input at position 0: <--HERE--"},
        {"   ", "premature end of input at position 3:    <--HERE--"},
        {"\"abc\" x", "trailing non-whitespace at position 6: \"abc\" --HERE-->x<--HERE--"},
        {"{\"a\":1", "premature end of input at position 6: {\"a\":1<--HERE--"},
        {"[1,2,]", "illegal scalar value \"\" at position 5: [1,2,--HERE-->]<--HERE--"},
        {"{\"a\":1,}", "object expected '\"' at position 7: {\"a\":1,--HERE-->}<--HERE--"},
        {"{a:1}", "object expected '\"' at position 1: {--HERE-->a<--HERE--:1}"},
        {"[1 2]", "array expected ',' or ']' at position 3: [1 --HERE-->2<--HERE--]"},
        {"{\"a\":1 \"b\"}", "object expected ',' or '}' at position 7: {\"a\":1 --HERE-->\"<--HERE--b\"}"},
        {"{\"a\" 1}", "expected ':' at position 5: {\"a\" --HERE-->1<--HERE--}"},
        {"{\"a\"", "premature end of input at position 4: {\"a\"<--HERE--"},
        {"[\"abc", "premature end of input at position 5: [\"abc<--HERE--"},
        {"[\"abc\\", "premature end of input at position 6: [\"abc\\<--HERE--"},
        {"[1,", "premature end of input at position 3: [1,<--HERE--"},
        {"[tru]", "illegal scalar value \"tru\" at position 4: [tru--HERE-->]<--HERE--"},
    };
    for (auto const& c : cases) EXPECT_EQ(st_prefix + c.message, parseError(c.text)) << c.text;
}

TEST(JsonParserTest, PositionReportShowsAtMost32BeforeAnd31After) {
    std::string text = "[" + std::string(39, ' ');  // 40 bytes, error at the end
    std::string before(32, ' ');
    EXPECT_EQ(st_prefix + "premature end of input at position 40: " + before + "<--HERE--", parseError(text));
    std::string head = "x" + std::string(39, '1');  // error at offset 0
    EXPECT_EQ(st_prefix + "illegal scalar value \"" + head + "\" at position 40: " + std::string(32, '1') + "<--HERE--",
              parseError(head));
    std::string lead = "}" + std::string(39, '2');
    EXPECT_EQ(st_prefix + "illegal scalar value \"\" at position 0: --HERE-->}<--HERE--" + std::string(31, '2'),
              parseError(lead));
}

TEST(JsonParserTest, StringEscapes) {
    struct Case {
        char const* text;
        std::string decoded;
    } const cases[] = {
        {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
        {"\"\\uD83D\"", "\xed\xa0\xbd"},
        {"\"\\ud83d\\u0041\"",
         "\xed\xa0\xbd"
         "A"},
        {"\"\\ude00\"", "\xed\xb8\x80"},
        {"\"\\u00e9\"", "\xc3\xa9"},
        {"\"\\u0000\"", std::string(1, '\0')},
        {"\"\\q\"", "q"},
        {"\"\\u12\"", "u12"},
        {"\"\\u12G4\"", "u12G4"},
        {"\"\\\"\\\\\\/\"", "\"\\/"},
        {"\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"},
        {"\"\x01\xff raw\"", "\x01\xff raw"},
    };
    for (auto const& c : cases) {
        p::Value v(c.text);
        EXPECT_EQ(c.decoded, v.asString()) << c.text;
    }
}

TEST(JsonParserTest, DuplicateKeysKeptInOrder) {
    p::Value v("{\"a\":1,\"b\":2,\"a\":3}");
    auto const& o = v.asObject();
    EXPECT_EQ(3u, o.size());
    EXPECT_EQ("1", o.get("a").asScalar().text());
    std::vector<std::string> keys;
    for (auto const& m : o) keys.push_back(m.key + "=" + m.value->asScalar().text());
    EXPECT_EQ((std::vector<std::string>{"a=1", "b=2", "a=3"}), keys);
    EXPECT_EQ(o.end(), o.find("c"));
    EXPECT_EQ(o.begin(), o.find("a"));
}

TEST(JsonParserTest, ArrayAccessAndIteration) {
    p::Value v("[10, \"x\", [true]]");
    auto const& a = v.asArray();
    ASSERT_EQ(3u, a.size());
    EXPECT_EQ(10u, a[0].asScalar().asUInt32());
    EXPECT_EQ("x", a.at(1).asString());
    EXPECT_TRUE(a[2].asArray()[0].asScalar().asBool());
    int count = 0;
    for (p::Value const& element : a) count += element.isScalar();
    EXPECT_EQ(2, count);
}

TEST(JsonParserTest, BareObjectArrayAndScalar) {
    p::Object o(" {\"a\":{\"b\":1}} ");
    EXPECT_EQ("1", o.get("a").asObject().get("b").asScalar().text());
    // Direct items of a bare object have no parent.
    EXPECT_EQ("", o.get("a").path());
    EXPECT_EQ("[\"b\"]", o.get("a").asObject().get("b").path());
    p::Array a("[1,[2]]");
    EXPECT_EQ(2u, a.size());
    p::Scalar s(" \"text\" ");
    EXPECT_EQ("text", s.text());
    EXPECT_EQ(p::Scalar::String, s.type());

    try {
        p::Object bad("[1]");
        ADD_FAILURE();
    } catch (p::invalid_json const& e) {
        EXPECT_EQ(st_prefix + "expected '{' at position 0: --HERE-->[<--HERE--1]", e.what());
    }
    try {
        p::Array bad("{}");
        ADD_FAILURE();
    } catch (p::invalid_json const& e) {
        EXPECT_EQ(st_prefix + "expected '[' at position 0: --HERE-->{<--HERE--}", e.what());
    }
    EXPECT_THROW(p::Scalar("1 2"), p::invalid_json);
    EXPECT_THROW(p::Array("[1] x"), p::invalid_json);
}

TEST(JsonParserTest, DeepNestingIsRefusedNotOverflowed) {
    std::string fine = std::string(512, '[') + std::string(512, ']');
    p::Value ok(fine);
    EXPECT_TRUE(ok.isArray());

    std::string deep = std::string(513, '[') + std::string(513, ']');
    std::string message = parseError(deep);
    EXPECT_EQ(0u, message.find(st_prefix + "nesting deeper than 512 levels at position 512: ")) << message;

    std::string hostile(1000000, '[');
    EXPECT_THROW(p::Value v(hostile), p::invalid_json);
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_THROW(p::Value v(objects), p::invalid_json);
}

TEST(JsonParserTest, PrintingStreamsCompactText) {
    p::Value v(" { \"a\" : [ 1 , \"\\u0001\" , null ] , \"b\" : { } } ");
    std::ostringstream out;
    out << v << "|" << v.asObject().get("a").asArray() << "|" << v.asObject() << "|"
        << v.asObject().get("a").asArray()[1].asScalar();
    EXPECT_EQ(
        "{\"a\":[1,\"\\u0001\",null],\"b\":{}}|[1,\"\\u0001\",null]|{\"a\":[1,\"\\u0001\",null],\"b\":{}}|"
        "\"\\u0001\"",
        out.str());
}
