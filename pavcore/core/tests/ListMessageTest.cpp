// List messages to the UI: headers, chunks within the size bound, context members and skipped
// elements, read back by Python's json module.
#include "pavcore/core/protocol/buildListMessage.h"

#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/tests/JsonOracle.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/json/parser/Object.h"
#include "runtime/log/SlogHelper.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pav::test {
namespace {

using protocol::ListMessage;
using protocol::SendArgs;
using protocol::Texts;

// A ready element text of exactly the given length.
std::string elementOfSize(std::size_t size, char fill = 'x') {
    std::string const open = "{\"n\":\"", close = "\"}";
    return open + std::string(size - open.size() - close.size(), fill) + close;
}

SendArgs args(char const* id, char const* cookie, char const* minId = nullptr, char const* maxId = nullptr) {
    SendArgs a;
    a.clientId = "c1";
    if (id) a.id = std::string(id);
    if (cookie) a.cookie = std::string(cookie);
    if (minId) a.minId = std::string(minId);
    if (maxId) a.maxId = std::string(maxId);
    return a;
}

// Length of the opening of a chunk up to and including the "[" of its elements.
std::size_t chunkOpening(ListMessage::type kind, std::string const& listType, SendArgs const& a) {
    Texts texts;
    protocol::beginElements(protocol::openListChunk(texts, kind, listType, a));
    return texts.back().size();
}

std::string render(data::Category const& category) {
    std::string text;
    orv::json::Object object(text);
    category.writeJson(object);
    return text;
}

std::string joinLines(std::initializer_list<char const*> lines) {
    std::string out;
    for (char const* line : lines) out += std::string(out.empty() ? "" : "\n") + line;
    return out;
}

TEST(ListMessageTest, ReadyTextCasesReadBackByPython) {
    std::size_t const all = chunkOpening(ListMessage::listChunk, "note", args("12", nullptr));
    std::size_t const change = chunkOpening(ListMessage::listChange, "note", args("12", "7"));
    std::size_t const bound = protocol::maxTextSize - protocol::closingMargin;
    struct Case {
        char const* name;
        ListMessage::type kind;
        SendArgs context;
        std::vector<std::string> elements;
        std::string expected;
        bool firstSkipped = false;  // the first element is too large for any text
    } const cases[] = {
        {"empty listAll",
         ListMessage::listAll,
         args("12", "7"),
         {},
         joinLines({"listAll type,id,cookie -", "listChunk type,id,elements,last 0"})},
        {"empty listElements without context",
         ListMessage::listElements,
         args(nullptr, nullptr),
         {},
         joinLines({"listElements type -", "listChunk type,elements,last 0"})},
        {"sparseElements echoes its range on the header only",
         ListMessage::sparseElements,
         args("12", "7", "3", "9"),
         {"{\"a\":1}", "{\"a\":2}"},
         joinLines({"sparseElements type,id,cookie,minId,maxId -", "sparseChunk type,id,elements,last 2"})},
        {"sparseChange carries every context member",
         ListMessage::sparseChange,
         args("12", "7", "3", "9"),
         {"{\"a\":1}"},
         joinLines({"sparseChange type,id,cookie,minId,maxId,elements 1"})},
        {"empty sparseChange is one text",
         ListMessage::sparseChange,
         args(nullptr, nullptr),
         {},
         joinLines({"sparseChange type,elements 0"})},
        {"listAll: two that fit alone but not together",
         ListMessage::listAll,
         args("12", "7"),
         {elementOfSize(bound - all - 10), elementOfSize(20)},
         joinLines({"listAll type,id,cookie -", "listChunk type,id,elements 1", "listChunk type,id,elements,last 1"})},
        {"listChange: cookie on every text, no last",
         ListMessage::listChange,
         args("12", "7"),
         {elementOfSize(bound - change - 10), elementOfSize(20)},
         joinLines({"listChange type,id,cookie,elements 1", "listChange type,id,cookie,elements 1"})},
        {"the margin: an element that just fits",
         ListMessage::listAll,
         args("12", nullptr),
         {elementOfSize(bound - all)},
         joinLines({"listAll type,id -", "listChunk type,id,elements,last 1"})},
        {"the comma is not counted",
         ListMessage::listAll,
         args("12", nullptr),
         {elementOfSize(bound - all - 20), elementOfSize(20)},
         joinLines({"listAll type,id -", "listChunk type,id,elements,last 2"})},
        {"first element too large, then one that fits",
         ListMessage::listAll,
         args("12", nullptr),
         {elementOfSize(bound - all + 1), "{\"a\":1}"},
         joinLines({"listAll type,id -", "listChunk type,id,elements 0", "listChunk type,id,elements,last 1"}),
         true},
        {"the only element too large",
         ListMessage::listElements,
         args("12", nullptr),
         {elementOfSize(bound - all + 1)},
         joinLines({"listElements type,id -", "listChunk type,id,elements 0", "listChunk type,id,elements,last 0"}),
         true},
    };
    std::vector<ListReading> readings;
    for (auto const& c : cases) {
        Texts texts{"left over"};
        protocol::buildListMessage(texts, c.kind, "note", c.elements.begin(), c.elements.end(), c.context);
        std::vector<std::string> expected = c.elements;
        if (c.firstSkipped) expected.erase(expected.begin());
        for (auto const& text : texts) EXPECT_LE(text.size(), protocol::maxTextSize + 1) << c.name;
        readings.push_back({texts, expected});
    }
    std::vector<std::string> const summaries = readListTexts(readings);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].expected + "\njoined equal", summaries.at(i)) << cases[i].name;
}

TEST(ListMessageTest, TheLongestChunkReachesTheBoundPlusTheComma) {
    std::size_t const all = chunkOpening(ListMessage::listChunk, "note", args("12", nullptr));
    std::size_t const bound = protocol::maxTextSize - protocol::closingMargin;
    std::vector<std::string> const fits{elementOfSize(bound - all)},
        twoFit{elementOfSize(bound - all - 20), elementOfSize(20)};
    Texts texts;
    protocol::buildListMessage(texts, ListMessage::listAll, "note", fits.begin(), fits.end(), args("12", nullptr));
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(protocol::maxTextSize, texts[1].size());
    protocol::buildListMessage(texts, ListMessage::listAll, "note", twoFit.begin(), twoFit.end(), args("12", nullptr));
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(protocol::maxTextSize + 1, texts[1].size());
}

TEST(ListMessageTest, ExactTextsOfAListElementsReply) {
    std::vector<std::string> const elements{"{\"a\":1}", "{\"b\":\"x\\\"y\"}"};
    Texts texts;
    protocol::buildListMessage(texts, ListMessage::listElements, "message", elements.begin(), elements.end(),
                               args("12", "7"));
    EXPECT_EQ((Texts{"{\"listElements\":{\"type\":\"message\",\"id\":\"12\",\"cookie\":\"7\"}}",
                     "{\"listChunk\":{\"type\":\"message\",\"id\":\"12\",\"elements\":[{\"a\":1},{\"b\":\"x\\\"y\"}],"
                     "\"last\":true}}"}),
              texts);
}

TEST(ListMessageTest, ContextTextsAreEscaped) {
    std::vector<std::string> const none;
    Texts texts;
    protocol::buildListMessage(texts, ListMessage::listAdd, "a\"b", none.begin(), none.end(), args("x\\y", "c\nd"));
    EXPECT_EQ(Texts{"{\"listAdd\":{\"type\":\"a\\\"b\",\"id\":\"x\\\\y\",\"cookie\":\"c\\nd\",\"elements\":[]}}"},
              texts);
}

TEST(ListMessageTest, RecordWritersOfBothShapesReadBackByPython) {
    std::vector<std::unique_ptr<data::Category>> categories;
    std::vector<std::string> expected;
    // Enough records for several chunks: every chunk boundary must leave the records whole.
    for (int i = 0; i < 2000; ++i) {
        categories.push_back(std::make_unique<data::Category>(
            i, "Category \"" + std::to_string(i) + "\" " + std::string(i % 64, 'n'), i == 0));
        expected.push_back(render(*categories.back()));
    }
    Texts texts;
    protocol::buildListMessage(texts, ListMessage::listAll, data::Category::listType, categories.begin(),
                               categories.end(), args(nullptr, "3"));
    ASSERT_GT(texts.size(), 3u);
    std::string const summary = readListTexts({{texts, expected}}).at(0);
    EXPECT_NE(std::string::npos, summary.find("joined equal")) << summary;
    EXPECT_EQ(std::string::npos, summary.find("NOTCOMPACT")) << summary;
    std::size_t const lastAt = summary.find(",last ");
    EXPECT_EQ(summary.rfind(",last "), lastAt) << "only one text is the last";
    EXPECT_EQ(summary.rfind("listChunk"), summary.rfind('\n', lastAt) + 1) << "the last one is the final chunk";

    std::vector<data::RemovedId> const removed{{5, true}, {-6, false}};
    protocol::buildListMessage(texts, ListMessage::listRemove, "category", removed.begin(), removed.end(),
                               args(nullptr, nullptr));
    EXPECT_EQ(Texts{"{\"listRemove\":{\"type\":\"category\",\"elements\":[{\"id\":5},{\"id\":\"-6\"}]}}"}, texts);
}

TEST(ListMessageTest, ReadMarksAndParsedObjects) {
    std::vector<std::int64_t> const ids{4, 9000000000LL};
    Texts texts;
    protocol::buildListMessage<data::RecentUpdate::ReadRecentUpdate>(texts, ListMessage::listChange,
                                                                     data::RecentUpdate::ReadRecentUpdate::listType,
                                                                     ids.begin(), ids.end(), SendArgs());
    EXPECT_EQ(Texts{"{\"listChange\":{\"type\":\"recentUpdate\",\"elements\":[{\"id\":\"4\",\"read\":true},"
                    "{\"id\":\"9000000000\",\"read\":true}]}}"},
              texts);

    std::vector<std::unique_ptr<orv::json::parser::Object>> echoed;
    echoed.push_back(std::make_unique<orv::json::parser::Object>("{ \"uri\" : \"u:1\", \"n\": [1, 2] }"));
    protocol::buildListMessage(texts, ListMessage::listElements, "contact", echoed.begin(), echoed.end(),
                               args(nullptr, "2"));
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("{\"listChunk\":{\"type\":\"contact\",\"elements\":[{\"uri\":\"u:1\",\"n\":[1,2]}],\"last\":true}}",
              texts[1]);
}

TEST(ListMessageTest, SkippedElementIsLogged) {
    int const threshold = orv::log::detail::SlogHelper::m_logThreshold;
    orv::log::detail::setThreshold(6);
    zel::slog::SlogCapture capture;
    std::vector<std::string> const elements{elementOfSize(protocol::maxTextSize)};
    Texts texts;
    protocol::buildListMessage(texts, ListMessage::listAdd, "note", elements.begin(), elements.end(), SendArgs());
    orv::log::detail::setThreshold(threshold);
    EXPECT_EQ((Texts{"{\"listAdd\":{\"type\":\"note\",\"elements\":[]}}",
                     "{\"listAdd\":{\"type\":\"note\",\"elements\":[]}}"}),
              texts);
    EXPECT_TRUE(
        capture.contains("pav::protocol::buildListMessage: Individual JSON element size=31744 too large; skipped"));
    EXPECT_TRUE(capture.contains("pav::protocol::buildListMessage: Too large JSON: {\"n\":\"xxx"));
}

TEST(ListMessageTest, KindNames) {
    std::string const names[] = {"listAll",    "listElements",   "listAdd",   "listChange", "sparseChange",
                                 "listRemove", "sparseElements", "listChunk", "sparseChunk"};
    for (int i = 0; i < 9; ++i) {
        std::ostringstream out;
        out << ListMessage::type(i);
        EXPECT_EQ(names[i], out.str());
    }
    std::ostringstream out;
    out << ListMessage::type(9);
    EXPECT_EQ("*unknown* [code=9]", out.str());
}

TEST(ListMessageTest, GlobalElements) {
    std::string out;
    protocol::writeBoolGlobal("hasNewInvite", true, out);
    protocol::writeStringGlobal("a\"b", "x\ny", out);
    protocol::writeNumberGlobal("n", 4294967295u, out);
    EXPECT_EQ(
        "{\"name\":\"hasNewInvite\",\"value\":true}{\"name\":\"a\\\"b\",\"value\":\"x\\ny\"}"
        "{\"name\":\"n\",\"value\":4294967295}",
        out);
}

}  // namespace
}  // namespace pav::test
