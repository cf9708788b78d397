// How parsed trees hold their memory: big and failing documents, roots on the heap, trees that
// change threads, and strings whose quotes and escapes fall anywhere in a long run.
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace p = orv::json::parser;

TEST(JsonParserMemoryTest, LargeTreeSpansManyBlocks) {
    std::string text = "[";
    std::string expected = "[";
    for (int i = 0; i < 20000; ++i) {
        if (i) text += " , ", expected += ",";
        std::string item = "{\"n\":" + std::to_string(i) + ",\"t\":\"a text longer than fifteen bytes " +
                           std::to_string(i) + "\",\"l\":[" + std::to_string(i) + ",{},[]]}";
        text += item;
        expected += item;
    }
    text += "]";
    expected += "]";
    p::Value v(text);
    std::string out;
    v.write(out);
    EXPECT_EQ(expected, out);
    ASSERT_EQ(20000u, v.asArray().size());
    auto const& last = v.asArray()[19999].asObject();
    EXPECT_EQ(19999u, last.get("n").asScalar().asUInt32());
    EXPECT_EQ("a text longer than fifteen bytes 19999", last.get("t").asString());
    EXPECT_EQ("[19999][\"l\"][1]", last.get("l").asArray()[1].path());
}

TEST(JsonParserMemoryTest, FailuresAfterAndInsideCompleteContainers) {
    // Each fails after some containers are complete (some holding long strings); nothing may leak
    // or be used after it is freed.
    for (char const* text : {"{} x", "[[1],{\"a\":\"a long string of more than fifteen bytes\"}] x",
                             "[[1],{\"a\":\"a long string of more than fifteen bytes\"},{\"b\":[2,3]} 4]",
                             "{\"a\":{\"b\":[\"another long string, also over fifteen\"]},\"c\":[1,}"}) {
        EXPECT_THROW(p::Value v(text), p::invalid_json) << text;
    }
    EXPECT_THROW(p::Object("{\"a\":[\"a long string of more than fifteen bytes\"]} ]"), p::invalid_json);
    EXPECT_THROW(p::Array("[{\"a\":\"a long string of more than fifteen bytes\"}] }"), p::invalid_json);
}

TEST(JsonParserMemoryTest, RootsOnTheHeapAndAcrossThreads) {
    auto owned = std::make_unique<p::Value>("{\"a\":[1,\"a long string of more than fifteen bytes\"]}");
    EXPECT_EQ("a long string of more than fifteen bytes", owned->asObject().get("a").asArray()[1].asString());
    owned.reset();

    std::unique_ptr<p::Value> scalar(new p::Value("\"a root string of more than fifteen bytes\""));
    EXPECT_EQ("a root string of more than fifteen bytes", scalar->asString());

    // Parsed on one thread, read and freed on another.
    std::unique_ptr<p::Value> moved;
    std::thread([&moved] { moved = std::make_unique<p::Value>("[{\"k\":\"v\"},[[]]]"); }).join();
    EXPECT_EQ("v", moved->asArray()[0].asObject().get("k").asString());
    moved.reset();
}

TEST(JsonParserMemoryTest, QuotesAndEscapesAtEveryOffset) {
    for (std::size_t at = 0; at < 24; ++at) {
        std::string const run(at, 'x');
        std::string const tail(20, 'y');
        struct Case {
            std::string text;
            std::string decoded;
        } const cases[] = {
            {"\"" + run + "\"", run},
            {"\"" + run + "\\\"" + tail + "\"", run + "\"" + tail},
            {"\"" + run + "\\\\" + tail + "\"", run + "\\" + tail},
            {"\"" + run + "\\n\xc3\xa9" + tail + "\"", run + "\n\xc3\xa9" + tail},
            {"\"" + run + "\x80\xff\"", run + "\x80\xff"},
        };
        for (auto const& c : cases) {
            p::Value v(c.text);
            EXPECT_EQ(c.decoded, v.asString()) << c.text;
        }
        EXPECT_THROW(p::Value("\"" + run + tail), p::invalid_json) << at;
    }
}
