// A text of any size through objects of zeld's size: the size zeld counts against its limit, and
// parts that each fit their object, written to a real zeld and joined again.
#include "platform/pps/client.h"
#include "platform/pps/parts.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using pav::testing::RawPeer;

// Waits for what zeld applies on its own time: the parts' frames go on connections of their own.
template <class Check>
bool eventually(Check const& check) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(PartsTest, AnObjectOfTheCountedSizeFitsAndOneByteMoreIsRefused) {
    pav::testing::ZeldProcess zeld;
    std::string const path = "/pps/services/x/answer";
    std::string const head = "seq:n:1\nscene:json:";
    for (std::size_t over : {0u, 1u}) {
        SCOPED_TRACE(over);
        RawPeer reader(path, O_RDONLY | O_CREAT);
        ASSERT_TRUE(reader.ok());
        ASSERT_NE("<none>", reader.read()) << "the object's text as it was";
        std::size_t const fill = zel::pps::maxFrameSize + over - zel::pps::objectSize(path, head + "\n");
        std::string const lines = head + std::string(fill, over ? 'b' : 'a') + "\n";
        EXPECT_EQ(zel::pps::maxFrameSize + over, zel::pps::objectSize(path, lines));
        RawPeer writer(path, O_WRONLY);
        ASSERT_TRUE(writer.write(lines));
        if (over) {
            EXPECT_EQ(EFBIG, writer.refusal());
        } else {
            std::string const text = reader.read();
            EXPECT_EQ("@answer\n" + lines, text);
            EXPECT_EQ(zel::pps::maxFrameSize, text.size());
        }
    }
}

TEST(PartsTest, PartsCarryATextOfAnySizeWholeCharactersEachAndAReaderJoinsThem) {
    pav::testing::ZeldProcess zeld;
    std::string const path = "/pps/services/x/answer";
    // Characters of one to four bytes, so that every part's end falls beside some.
    std::string text;
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += i % 7 == 0 ? "\xF0\x9F\x98\x80" : i % 3 ? "e\xCC\x81" : "\xE2\x82\xAC";
    struct Case {
        std::string text;
        std::size_t parts;
    };
    std::string const one(
        zel::pps::maxFrameSize - zel::pps::objectSize(zel::pps::partPath(path, 1), "seq:n:2\npart:n:1\ntext::\n"), 'x');
    for (Case const& c : {Case{text, 17}, Case{one, 1}, Case{one + "y", 2}, Case{"", 0}}) {
        SCOPED_TRACE(c.parts);
        std::string const seq = std::to_string(c.parts + 2);
        std::vector<std::string> const frames = zel::pps::partFrames(path, seq, c.text);
        ASSERT_EQ(c.parts, frames.size());
        std::vector<std::unique_ptr<RawPeer>> writers;
        for (std::size_t n = 1; n <= frames.size(); ++n) {
            std::string const& frame = frames[n - 1];
            EXPECT_LE(zel::pps::objectSize(zel::pps::partPath(path, n), frame), zel::pps::maxFrameSize);
            std::size_t const piece = frame.find("\ntext::") + 7;
            EXPECT_NE(0x80, static_cast<unsigned char>(frame[piece]) & 0xC0)
                << "part " << n << " starts inside a character";
            writers.push_back(std::make_unique<RawPeer>(zel::pps::partPath(path, n), O_WRONLY | O_CREAT));
            ASSERT_TRUE(writers.back()->write(frame));
        }
        std::string joined;
        EXPECT_TRUE(eventually([&] { return zel::pps::readParts(zeld.folder(), path, seq, frames.size(), &joined); }));
        EXPECT_TRUE(joined == c.text) << joined.size() << " bytes joined of " << c.text.size();
        EXPECT_EQ(frames.empty(), zel::pps::readParts(zeld.folder(), path, "1", frames.size(), &joined))
            << "parts of another answer are no answer's";
    }
}

TEST(PartsTest, AnAttributeIsReadByItsWholeName) {
    std::string value;
    std::string const text = "@answer\nsequence::9\nseq:n:12\nparts:n:3\ntext::a:b\n";
    EXPECT_TRUE(zel::pps::attributeOf(text, "seq", &value));
    EXPECT_EQ("12", value);
    EXPECT_TRUE(zel::pps::attributeOf(text, "text", &value));
    EXPECT_EQ("a:b", value);
    EXPECT_FALSE(zel::pps::attributeOf(text, "scene", &value));
}

}  // namespace
