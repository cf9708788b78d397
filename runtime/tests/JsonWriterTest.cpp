#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/escape.h"

#include <gtest/gtest.h>

#include <boost/optional.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace json = orv::json;

TEST(JsonWriterTest, EmptyContainers) {
    std::string out;
    { json::Object o(out); }
    EXPECT_EQ("{}", out);
    out.clear();
    {
        json::Object o(out);
        json::Array a = o.beginArray("a");
    }
    EXPECT_EQ("{\"a\":[]}", out);
}

TEST(JsonWriterTest, SeparatorsAndNesting) {
    std::string out;
    {
        json::Object o(out);
        o.addString("s", "x");
        o.add("i", -42);
        o.addBool("b", false);
        {
            json::Array a = o.beginArray("list");
            {
                json::Object first = a.beginObject();
                first.add("n", 1u);
            }
            {
                json::Object second = a.beginObject();
                second.addNull("z");
            }
            a.add(7);
            a.add("t");
            a.addBool(true);
            a.addNull();
            json::Array inner = a.beginArray();
            inner.add(0.5);
        }
        json::Object child = o.beginObject("child");
        json::Object grand(child, "grand");
    }
    EXPECT_EQ(
        "{\"s\":\"x\",\"i\":-42,\"b\":false,\"list\":[{\"n\":1},{\"z\":null},7,\"t\",true,null,[0.5]],"
        "\"child\":{\"grand\":{}}}",
        out);
}

TEST(JsonWriterTest, NumbersAsPlainAndQuotedText) {
    struct Case {
        void (*write)(json::Object&);
        char const* text;
    } const cases[] = {
        {[](json::Object& o) { o.add("v", std::numeric_limits<std::int64_t>::min()); }, "-9223372036854775808"},
        {[](json::Object& o) { o.add("v", std::numeric_limits<std::uint64_t>::max()); }, "18446744073709551615"},
        {[](json::Object& o) { o.add("v", std::uint8_t(200)); }, "200"},
        {[](json::Object& o) { o.add("v", std::int8_t(-5)); }, "-5"},
        {[](json::Object& o) { o.add("v", 0.1); }, "0.10000000000000001"},
        {[](json::Object& o) { o.add("v", 1.0); }, "1"},
        {[](json::Object& o) { o.add("v", -2.5e-300); }, "-2.5e-300"},
        {[](json::Object& o) { o.add("v", 1.5f); }, "1.5"},
        {[](json::Object& o) { o.add("v", std::numeric_limits<double>::quiet_NaN()); }, "null"},
        {[](json::Object& o) { o.add("v", -std::numeric_limits<double>::infinity()); }, "null"},
        {[](json::Object& o) { o.addQuoted("v", std::numeric_limits<std::uint64_t>::max()); },
         "\"18446744073709551615\""},
        {[](json::Object& o) { o.addQuoted("v", std::int64_t(-1)); }, "\"-1\""},
        {[](json::Object& o) { o.addQuoted("v", std::numeric_limits<float>::infinity()); }, "null"},
        {[](json::Object& o) { o.add("v", true); }, "true"},
    };
    for (auto const& c : cases) {
        std::string out;
        {
            json::Object o(out);
            c.write(o);
        }
        EXPECT_EQ(std::string("{\"v\":") + c.text + "}", out);
    }
}

TEST(JsonWriterTest, OptionalAndNullable) {
    boost::optional<std::uint64_t> none;
    boost::optional<std::uint64_t> id = 12345678901234567890ULL;
    boost::optional<std::string> name = std::string("n\"m");
    std::string out;
    {
        json::Object o(out);
        o.addOptional("a", none);
        o.addNullable("b", none);
        o.addOptional("c", id, true);
        o.addNullable("d", id);
        o.addOptional("e", name);
        o.addNullable("f", boost::optional<bool>(false));
    }
    EXPECT_EQ("{\"b\":null,\"c\":\"12345678901234567890\",\"d\":12345678901234567890,\"e\":\"n\\\"m\",\"f\":false}",
              out);
}

TEST(JsonWriterTest, ExceptionLeavesEveryBracketClosed) {
    std::string out;
    try {
        json::Object o(out);
        o.add("a", 1);
        json::Array list = o.beginArray("l");
        json::Object item = list.beginObject();
        item.addString("k", "v");
        throw std::runtime_error("stop");
    } catch (std::runtime_error const&) {
    }
    EXPECT_EQ("{\"a\":1,\"l\":[{\"k\":\"v\"}]}", out);
}

TEST(JsonWriterTest, KeysAreEscaped) {
    std::string out;
    {
        json::Object o(out);
        o.add("a\"b\n", 1);
    }
    EXPECT_EQ("{\"a\\\"b\\n\":1}", out);
}

TEST(JsonWriterTest, ObjectOnExistingOutputWritesBraceOnly) {
    // A function that writes one record as a value, after its caller wrote the key.
    auto writeRecord = [](std::string& out) {
        json::Object record(out);
        record.add("x", 2);
    };
    std::string out;
    {
        json::Object o(out);
        o.add("a", 1);
        o.writeKey("rec");
        writeRecord(out);
        o.add("b", 3);
    }
    EXPECT_EQ("{\"a\":1,\"rec\":{\"x\":2},\"b\":3}", out);
}

// Members are written in one piece when short and plain: every length around that limit, with and
// without an escape in the key or the value, gives the same text as writing each part escaped.
TEST(JsonWriterTest, StringMembersOfEveryLengthAroundTheOnePieceLimit) {
    for (std::size_t keySize : {0u, 1u, 7u, 60u, 119u, 121u}) {
        for (std::size_t valueSize : {0u, 1u, 3u, 8u, 9u, 59u, 60u, 61u, 200u}) {
            for (char const* odd : {"", "\"", "\n"}) {
                std::string const key = std::string(keySize, 'k') + odd;
                std::string const value = odd + std::string(valueSize, 'v');
                std::string expected = "{\"a\":\"b\",";
                json::writeString(expected, key);
                expected += ':';
                json::writeString(expected, value);
                expected += '}';
                std::string out;
                {
                    json::Object o(out);
                    o.addString("a", "b");
                    o.addString(key, value);
                }
                EXPECT_EQ(expected, out) << keySize << " " << valueSize << " " << odd;
            }
        }
    }
}
