// Stream replies: base64 pieces within the size bound, the last one marked.
#include "pavcore/core/protocol/Stream.h"

#include "pavcore/core/protocol/buildListMessage.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using protocol::Stream;

std::vector<std::string> stream(std::string const& id, std::string const& content, bool markLast = true,
                                bool* result = nullptr) {
    std::vector<std::string> texts;
    bool const sent = Stream::send(
        id, content.data(), content.size(), [&](std::string const& text) { texts.push_back(text); }, markLast);
    if (result) *result = sent;
    return texts;
}

TEST(StreamTest, Rfc4648Vectors) {
    struct Case {
        char const* content;
        char const* base64;
    } const cases[] = {{"", ""},
                       {"f", "Zg=="},
                       {"fo", "Zm8="},
                       {"foo", "Zm9v"},
                       {"foob", "Zm9vYg=="},
                       {"fooba", "Zm9vYmE="},
                       {"foobar", "Zm9vYmFy"}};
    for (auto const& c : cases) {
        bool sent = false;
        EXPECT_EQ(std::vector<std::string>{std::string("{\"stream\":{\"id\":\"5\",\"value\":\"") + c.base64 +
                                           "\",\"last\":true}}"},
                  stream("5", c.content, true, &sent))
            << c.content;
        EXPECT_TRUE(sent);
    }
    EXPECT_EQ(std::vector<std::string>{"{\"stream\":{\"id\":\"5\",\"value\":\"Zm9v\"}}"}, stream("5", "foo", false));
}

std::string content(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return bytes;
}

// Every text parses, carries the id and fits the bound; the values decode back to the content.
void checkPieces(std::vector<std::string> const& texts, std::string const& id, std::string const& bytes,
                 std::vector<std::size_t> const& pieces) {
    ASSERT_EQ(pieces.size(), texts.size());
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(texts[i].size(), protocol::maxTextSize);
        orv::json::parser::Object message(texts[i]);
        auto const& body = message.get("stream").asObject();
        EXPECT_EQ(id, body.get("id").asScalar().text());
        std::string piece;
        ASSERT_TRUE(orv::string::base64::decode(piece, body.get("value").asScalar().text()));
        EXPECT_EQ(pieces[i], piece.size());
        joined += piece;
        EXPECT_EQ(i + 1 == texts.size(), body.find("last") != body.end());
    }
    EXPECT_EQ(bytes, joined);
}

TEST(StreamTest, PiecesForAHundredByteId) {
    std::string const id(100, 'i');
    EXPECT_EQ(23700u, Stream::maxValueSize(id));
    std::string const bytes = content(50000);
    checkPieces(stream(id, bytes), id, bytes, {23700, 23700, 2600});
    // A full piece is one byte short of the bound.
    EXPECT_EQ(protocol::maxTextSize - 1, stream(id, content(23700))[0].size());
    checkPieces(stream(id, content(23700)), id, content(23700), {23700});
    checkPieces(stream(id, content(23701)), id, content(23701), {23700, 1});
}

TEST(StreamTest, RoomIsCountedFromTheEscapedId) {
    // 100 quotes are 200 bytes once escaped.
    std::string const id(100, '"');
    EXPECT_EQ(23625u, Stream::maxValueSize(id));
    std::string const bytes = content(50000);
    auto const texts = stream(id, bytes);
    checkPieces(texts, id, bytes, {23625, 23625, 2750});
    EXPECT_EQ(protocol::maxTextSize - 1, stream(id, content(23625))[0].size());
}

TEST(StreamTest, NoTextExceedsTheBoundNearTheLimit) {
    struct Case {
        std::size_t idSize;
        std::size_t maxValueSize;
    } const cases[] = {{31697, 3}, {31698, 0}, {31699, 0}, {31700, 0}, {31701, 0}, {40000, 0}, {31693, 6}, {31694, 3}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.idSize);
        std::string const id(c.idSize, '7');
        EXPECT_EQ(c.maxValueSize, Stream::maxValueSize(id));
        int const threshold = orv::log::detail::SlogHelper::m_logThreshold;
        orv::log::detail::setThreshold(6);
        zel::slog::SlogCapture capture;
        bool sent = true;
        auto const texts = stream(id, content(10), true, &sent);
        orv::log::detail::setThreshold(threshold);
        EXPECT_EQ(c.maxValueSize != 0, sent);
        if (c.maxValueSize == 0) {
            EXPECT_TRUE(texts.empty());
            // The logger cuts long records into pieces: the id spans several.
            EXPECT_TRUE(capture.contains("pav::protocol::Stream: No room left to add content to stream: streamId=777"));
            EXPECT_TRUE(capture.contains("777 maxValueSize=0"));
        }
        for (auto const& text : texts) EXPECT_LE(text.size(), protocol::maxTextSize);
    }
}

TEST(StreamTest, EmptyContentIsOneMessage) {
    EXPECT_EQ(std::vector<std::string>{"{\"stream\":{\"id\":\"a\\\\b\",\"value\":\"\",\"last\":true}}"},
              stream("a\\b", ""));
}

}  // namespace
}  // namespace pav::test
