// Reading incoming JSON lazily through the PPS decoder, and the empty source of "__RESYNCH__".
#include "iface/JsonReaderAttribute.h"
#include "iface/tests/support.h"
#include "pav/EmptyJsonSource.h"
#include "pav/PpsJsonSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using iface::JsonReaderAttribute;
using iface::JsonReaderNode;

// A change of the object "@pav" decoded as the pipe does, the source standing inside "dat".
class Message {
public:
    explicit Message(const char* dat) {
        const QByteArray text = QByteArray("@pav\nmsg::pav\ndat:json:") + dat + "\n";
        EXPECT_EQ(PPS_DECODER_OK, pps_decoder_initialize(&m_decoder, text.constData()));
        EXPECT_EQ(PPS_DECODER_OK, pps_decoder_push(&m_decoder, "@pav"));
        EXPECT_EQ(PPS_DECODER_OK, pps_decoder_push(&m_decoder, "dat"));
        m_source = std::make_unique<PpsJsonSource>(&m_decoder);
        m_root = JsonReaderNode(m_source.get());
    }
    ~Message() { pps_decoder_cleanup(&m_decoder); }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    const JsonReaderNode& root() const { return m_root; }

private:
    pps_decoder_t m_decoder;
    std::unique_ptr<PpsJsonSource> m_source;
    JsonReaderNode m_root;
};

template <class T>
T readOr(const JsonReaderNode& node, const char* name, T fallback) {
    JsonReaderAttribute(node, name).read(fallback);
    return fallback;
}

const char* const chat =
    R"({"typingNotification":{"conversationUri":"pavpim://conversation/abc","typing":true,)"
    R"("sender":{"name":"Ann","pin":"2a3b4c5d"},"elements":[{"id":"1","n":10},{"id":"2","n":20}],"count":7}})";

TEST(JsonReaderTest, InterleavedReadsOfNestedNodesEqualDocumentOrder) {
    Message message(chat);
    const JsonReaderAttribute attribute(message.root(), "typingNotification");
    const JsonReaderNode value = attribute.toNode();
    ASSERT_TRUE(value.found());
    const JsonReaderNode sender = JsonReaderAttribute(value, "sender").toNode();
    const JsonReaderNode elements = JsonReaderAttribute(value, "elements").toNode();
    ASSERT_EQ(elements.length(), 2);
    const JsonReaderNode first = JsonReaderAttribute(elements, 0).toNode();
    const JsonReaderNode second = JsonReaderAttribute(elements, 1).toNode();

    // Reverse and alternate, twice over: every read gives what document order gives.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(readOr(second, "n", 0), 20);
        EXPECT_EQ(readOr(sender, "pin", QString()), "2a3b4c5d");
        EXPECT_EQ(readOr(first, "id", QString()), "1");
        EXPECT_EQ(readOr(value, "count", 0), 7);
        EXPECT_EQ(readOr(second, "id", QString()), "2");
        EXPECT_EQ(readOr(sender, "name", QString()), "Ann");
        EXPECT_EQ(readOr(first, "n", 0), 10);
        EXPECT_EQ(readOr(value, "typing", false), true);
        EXPECT_EQ(readOr(value, "conversationUri", QString()), "pavpim://conversation/abc");
        EXPECT_EQ(value.length(), 5);
    }
    long count = 0;
    EXPECT_TRUE(JsonReaderAttribute(value, "count").read(count));
    EXPECT_EQ(count, 7);
}

TEST(JsonReaderTest, MissingOrWrongItemsAnswerFalseAndKeepTheVariable) {
    Message message(R"({"m":{"text":"x","n":5,"big":5000000000,"flag":false,"list":["a",{"k":1}],"obj":{}}})");
    const JsonReaderNode value = JsonReaderAttribute(message.root(), "m").toNode();
    const JsonReaderNode list = JsonReaderAttribute(value, "list").toNode();
    struct Case {
        const char* what;
        std::function<bool()> read;
    } const cases[] = {
        {"int of a text",
         [&] {
             int v = 42;
             return !JsonReaderAttribute(value, "text").read(v) && v == 42;
         }},
        {"text of a number",
         [&] {
             QString v("kept");
             return !JsonReaderAttribute(value, "n").read(v) && v == "kept";
         }},
        {"bool of a number",
         [&] {
             bool v = true;
             return !JsonReaderAttribute(value, "n").read(v) && v;
         }},
        {"int beyond 32 bits",
         [&] {
             int v = 1;
             return !JsonReaderAttribute(value, "big").read(v) && v == 1;
         }},
        {"long beyond 32 bits",
         [&] {
             long v = 1;
             return !JsonReaderAttribute(value, "big").read(v) && v == 1;
         }},
        {"absent member",
         [&] {
             int v = 3;
             return !JsonReaderAttribute(value, "none").read(v) && v == 3;
         }},
        {"index = length",
         [&] {
             QString v("kept");
             return !JsonReaderAttribute(list, 2).read(v) && v == "kept";
         }},
        {"negative index",
         [&] {
             QString v("kept");
             return !JsonReaderAttribute(list, -1).read(v) && v == "kept";
         }},
        {"element by index",
         [&] {
             QString v;
             return JsonReaderAttribute(list, 0).read(v) && v == "a";
         }},
        {"member name on an array",
         [&] {
             QString v("kept");
             return !JsonReaderAttribute(list, "k").read(v);
         }},
        {"node of a text", [&] { return !JsonReaderAttribute(value, "text").toNode().found(); }},
        {"node of index = length", [&] { return !JsonReaderAttribute(list, 2).toNode().found(); }},
        {"empty object", [&] { return JsonReaderAttribute(value, "obj").toNode().length() == 0; }},
        {"flag false",
         [&] {
             bool v = true;
             return JsonReaderAttribute(value, "flag").read(v) && !v;
         }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.read()) << c.what;
}

TEST(JsonReaderTest, ANodeThatIsNotThereReadsNothing) {
    Message message(R"({"m":{"a":1}})");
    const JsonReaderNode value = JsonReaderAttribute(message.root(), "m").toNode();
    const JsonReaderNode absent = JsonReaderAttribute(value, "none").toNode();
    EXPECT_FALSE(absent.found());
    EXPECT_EQ(absent.length(), 0);
    // Not even what the decoder's top holds.
    int v = 9;
    EXPECT_FALSE(JsonReaderAttribute(absent, "m").read(v));
    EXPECT_FALSE(JsonReaderAttribute(absent, 0).toNode().found());
    EXPECT_EQ(v, 9);
}

TEST(JsonReaderTest, ResynchReadsAnswerEmpty) {
    EmptyJsonSource source;
    const JsonReaderNode root(&source);
    const JsonReaderAttribute attribute(root, "|@pav");
    int number = 5;
    long wide = 5;
    bool flag = true;
    QString text("x");
    EXPECT_TRUE(attribute.read(number));
    EXPECT_TRUE(attribute.read(wide));
    EXPECT_TRUE(attribute.read(flag));
    EXPECT_TRUE(attribute.read(text));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(wide, 0);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(text.isEmpty());
    const JsonReaderNode value = attribute.toNode();
    EXPECT_FALSE(value.found());
    EXPECT_EQ(value.length(), 0);
}

TEST(JsonReaderTest, ANodeWithoutSourceLogs) {
    const JsonReaderNode nowhere;
    iface::testing::LogCapture log;
    EXPECT_FALSE(JsonReaderAttribute(nowhere, "m").toNode().found());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].endsWith("]: NULL source!!")) << log.lines[0].toStdString();
}

}  // namespace
}  // namespace pav
