#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"

#include "runtime/tests/Oracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace p = orv::json::parser;

namespace {

// Valid UTF-8 texts with every ASCII byte, escapes, BMP and astral characters.
std::vector<std::string> texts() {
    std::vector<std::string> out;
    std::string ascii;
    for (int b = 0; b < 128; ++b) ascii.push_back(static_cast<char>(b));
    out.push_back(ascii);
    out.push_back("");
    out.push_back("quote \" backslash \\ slash / tab \t");
    out.push_back("caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf");
    out.push_back(std::string("nul\0inside", 10));
    out.push_back("\xef\xbf\xbf\xe2\x80\xa8\xe2\x80\xa9");
    return out;
}

std::string written(std::string const& text) {
    std::string out;
    {
        orv::json::Object o(out);
        o.addString("s", text);
    }
    return out;
}

}  // namespace

TEST(JsonRoundTripTest, WriterOutputParsesBackHereAndInPython) {
    auto const inputs = texts();
    std::vector<std::string> documents;
    for (auto const& t : inputs) documents.push_back(written(t));
    auto python = pav::testing::pythonOracle(
        "import json\ndef f(b):\n    return json.loads(b.decode(\"utf-8\"))[\"s\"].encode(\"utf-8\")\n", documents);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        p::Value v(documents[i]);
        EXPECT_EQ(inputs[i], v.asObject().get("s").asString()) << documents[i];
        EXPECT_EQ(pav::testing::toHex(inputs[i]), pav::testing::toHex(python[i])) << documents[i];
        // Printing the tree gives the writer's text back.
        std::string printed;
        v.write(printed);
        EXPECT_EQ(documents[i], printed);
    }
}

TEST(JsonRoundTripTest, PythonOutputParsesHere) {
    auto const inputs = texts();
    for (char const* asciiOnly : {"True", "False"}) {
        auto python = pav::testing::pythonOracle(
            std::string("import json\ndef f(b):\n    return json.dumps({\"s\": "
                        "b.decode(\"utf-8\"), \"n\": [1.5e300, -0.0, 12345678901234567890]}, ensure_ascii=") +
                asciiOnly + ").encode(\"utf-8\")\n",
            inputs);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            p::Value v(python[i]);
            EXPECT_EQ(inputs[i], v.asObject().get("s").asString()) << python[i];
            auto const& n = v.asObject().get("n").asArray();
            EXPECT_EQ(1.5e300, n[0].asScalar().asDouble());
            EXPECT_EQ(12345678901234567890ULL, n[2].asScalar().asUInt64());
        }
    }
}

TEST(JsonRoundTripTest, SixtyFourBitIdsTravelAsDecimalStrings) {
    std::uint64_t const unsignedIds[] = {0, 1, 4294967296ULL, std::numeric_limits<std::uint64_t>::max()};
    std::int64_t const signedIds[] = {0, -1, std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max()};
    std::string out;
    {
        orv::json::Object o(out);
        auto u = o.beginArray("u");
        for (auto id : unsignedIds) u.addQuoted(id);
    }
    p::Value v(out);
    auto const& u = v.asObject().get("u").asArray();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p::Scalar::String, u[i].asScalar().type());
        EXPECT_EQ(unsignedIds[i], u[i].asScalar().asUInt64FromString());
    }
    for (auto id : signedIds) {
        std::string text;
        {
            orv::json::Object o(text);
            o.addQuoted("id", id);
        }
        EXPECT_EQ(id, p::Value(text).asObject().get("id").asScalar().asInt64FromString()) << text;
    }
}

TEST(JsonRoundTripTest, DoublesSurviveSeventeenDigits) {
    double const values[] = {0.1, 1.0 / 3.0, 1e-310, 1.7976931348623157e308, -2.2250738585072014e-308, 123456789.125};
    for (double d : values) {
        std::string out;
        {
            orv::json::Array a(out);
            a.add(d);
        }
        EXPECT_EQ(d, p::Value(out).asArray()[0].asScalar().asDouble()) << out;
    }
}
