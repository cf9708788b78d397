#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace p = orv::json::parser;

namespace {

// Runs the getter on the scalar parsed from text; returns what() of the error, or "ok".
std::string failure(char const* text, std::function<void(p::Scalar const&)> const& getter) {
    p::Value v(text);
    try {
        getter(v.asScalar());
    } catch (std::exception const& e) {
        return e.what();
    }
    return "ok";
}

std::string const st_lexical = " (bad lexical cast: source type value could not be interpreted as target)";

}  // namespace

TEST(JsonScalarTest, IntegerConversions) {
    EXPECT_EQ(-1, p::Value("-1").asScalar().asInt32());
    EXPECT_EQ(4294967295u, p::Value("4294967295").asScalar().asUInt32());
    EXPECT_EQ(255, p::Value("255").asScalar().asUInt8());
    EXPECT_EQ(-128, p::Value("-128").asScalar().asInt8());
    EXPECT_EQ(65535, p::Value("65535").asScalar().asUInt16());
    EXPECT_EQ(-32768, p::Value("-32768").asScalar().asInt16());
    EXPECT_EQ(std::numeric_limits<std::int64_t>::min(), p::Value("-9223372036854775808").asScalar().asInt64());
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max(), p::Value("18446744073709551615").asScalar().asUInt64());
}

TEST(JsonScalarTest, ConversionErrors) {
    std::string const wt = "orv::json::parser::wrong_type: ";
    struct Case {
        char const* text;
        std::function<void(p::Scalar const&)> getter;
        std::string error;
    } const cases[] = {
        {"-1", [](auto& s) { s.asUInt32(); }, wt + "can't convert Number scalar \"-1\" at root"},
        {"-0", [](auto& s) { s.asUInt32(); }, wt + "can't convert Number scalar \"-0\" at root"},
        {"4294967296", [](auto& s) { s.asUInt32(); },
         wt + "can't convert Number scalar \"4294967296\"" + st_lexical + " at root"},
        {"1.0", [](auto& s) { s.asUInt32(); }, wt + "can't convert Number scalar \"1.0\"" + st_lexical + " at root"},
        {"1e3", [](auto& s) { s.asInt32(); }, wt + "can't convert Number scalar \"1e3\"" + st_lexical + " at root"},
        {"256", [](auto& s) { s.asUInt8(); }, wt + "can't convert Number scalar \"256\" at root"},
        {"-129", [](auto& s) { s.asInt8(); }, wt + "can't convert Number scalar \"-129\" at root"},
        {"-1", [](auto& s) { s.asUInt8(); }, wt + "can't convert Number scalar \"-1\" at root"},
        {"65536", [](auto& s) { s.asUInt16(); },
         wt + "can't convert Number scalar \"65536\"" + st_lexical + " at root"},
        {"9223372036854775808", [](auto& s) { s.asInt64(); },
         wt + "can't convert Number scalar \"9223372036854775808\"" + st_lexical + " at root"},
        {"\"12\"", [](auto& s) { s.asUInt32(); }, wt + "scalar type is String at root"},
        {"12", [](auto& s) { s.asUInt64FromString(); }, wt + "scalar type is Number at root"},
        {"\"yes\"", [](auto& s) { s.asBoolFromString(); }, wt + "scalar type is String at root"},
        {"1", [](auto& s) { s.asBool(); }, wt + "scalar type is Number at root"},
        {"true", [](auto& s) { s.asDouble(); }, wt + "scalar type is Boolean at root"},
        {"\"\"", [](auto& s) { s.asInt32FromString(); },
         wt + "can't convert String scalar \"\"" + st_lexical + " at root"},
        {"\"-5\"", [](auto& s) { s.asUInt64FromString(); }, wt + "can't convert String scalar \"-5\" at root"},
        {"null", [](auto& s) { s.asInt32(); }, "orv::json::parser::null_value: at root"},
        {"null", [](auto& s) { s.asBool(); }, "orv::json::parser::null_value: at root"},
        {"null", [](auto& s) { s.asUInt64FromString(); }, "orv::json::parser::null_value: at root"},
        {"\"x\"", [](auto& s) { s.asOptionalUInt32(); }, wt + "scalar type is String at root"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.error, failure(c.text, c.getter)) << c.text;
}

TEST(JsonScalarTest, FromStringGettersRead64BitIds) {
    p::Value v("[\"18446744073709551615\", \"0\", \"-9223372036854775808\", \"true\", \"false\", \"2.5\", \"200\"]");
    auto const& a = v.asArray();
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max(), a[0].asScalar().asUInt64FromString());
    EXPECT_EQ(0u, a[1].asScalar().asUInt64FromString());
    EXPECT_EQ(std::numeric_limits<std::int64_t>::min(), a[2].asScalar().asInt64FromString());
    EXPECT_TRUE(a[3].asScalar().asBoolFromString());
    EXPECT_FALSE(a[4].asScalar().asBoolFromString());
    EXPECT_EQ(2.5, a[5].asScalar().asDoubleFromString());
    EXPECT_EQ(200, a[6].asScalar().asUInt8FromString());
}

TEST(JsonScalarTest, OptionalGetters) {
    p::Value v("[null, 7, true, 1.5]");
    auto const& a = v.asArray();
    EXPECT_FALSE(a[0].asScalar().asOptionalUInt32());
    EXPECT_FALSE(a[0].asScalar().asOptionalBool());
    EXPECT_FALSE(a[0].asScalar().asOptionalInt64());
    EXPECT_FALSE(a[0].asScalar().asOptionalDouble());
    EXPECT_EQ(7u, *a[1].asScalar().asOptionalUInt32());
    EXPECT_EQ(7, *a[1].asScalar().asOptionalInt8());
    EXPECT_TRUE(*a[2].asScalar().asOptionalBool());
    EXPECT_EQ(1.5f, *a[3].asScalar().asOptionalFloat());
    EXPECT_EQ(1.5L, *a[3].asScalar().asOptionalLongDouble());
}

TEST(JsonScalarTest, FloatingConversions) {
    EXPECT_EQ(1500.0, p::Value("1.50e+3").asScalar().asDouble());
    EXPECT_EQ(-0.0, p::Value("-0").asScalar().asDouble());
    EXPECT_EQ(0.1, p::Value("0.10000000000000001").asScalar().asDouble());
    EXPECT_EQ(3.0f, p::Value("3").asScalar().asFloat());
}

TEST(JsonScalarTest, TypeNames) {
    std::ostringstream out;
    out << p::Scalar::String << "," << p::Scalar::Number << "," << p::Scalar::Boolean << "," << p::Scalar::Null << ","
        << static_cast<p::Scalar::Type>(9);
    EXPECT_EQ("String,Number,Boolean,Null,*unknown* [code=9]", out.str());
}
