// Outgoing messages: each case's text is what the PPS encoder writes, and Python's json module reads
// it back to the same text.
#include "iface/tests/support.h"
#include "pav/JsonUtil.h"
#include "pav/JsonWriter.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryFile>

#include <cstdio>
#include <functional>

namespace pav {
namespace {

using Writer = QSharedPointer<JsonWriter>;

// Each text parsed by Python and written again compactly, one line per text.
QStringList throughPython(const QStringList& texts) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    for (const QString& text : texts) file.write(text.toUtf8() + "\n");
    file.flush();
    const QByteArray command =
        "python3 -c 'import json,sys\n"
        "for line in open(sys.argv[1], encoding=\"utf-8\"):\n"
        "    try: print(json.dumps(json.loads(line), ensure_ascii=False, separators=(\",\", \":\")))\n"
        "    except ValueError: print(\"<invalid>\")' " +
        file.fileName().toUtf8();
    FILE* pipe = ::popen(command.constData(), "r");
    QByteArray out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, int(n));
    EXPECT_EQ(0, ::pclose(pipe));
    QStringList lines = QString::fromUtf8(out).split('\n');
    lines.removeLast();
    return lines;
}

TEST(JsonWriterTest, CasesAsTheEncoderWritesThem) {
    struct Case {
        const char* name;
        std::function<QString()> build;
        QString expected;
    };
    const QString controls = QString::fromUtf8("a\"b\\c\n\t\x01\x1f/");
    const QString nonBmp = QString::fromUtf8("\xf0\x9f\x98\x80 \xc3\xa9\xe2\x82\xac");
    const Case cases[] = {
        {"empty root", [] { return JsonWriter("requestAll").toString(); }, R"({"requestAll":{}})"},
        {"null root", [] { return JsonWriter("clearSystemNotifications", JsonWriter::Null).toString(); },
         R"({"clearSystemNotifications":null})"},
        {"array root",
         [] {
             JsonWriter w("ids", JsonWriter::Array);
             w.addAttribute("dropped", 1);
             w.addAttribute("dropped", QString("two"));
             return w.toString();
         },
         R"({"ids":[1,"two"]})"},
        {"members in order",
         [] {
             JsonWriter w("textMessage");
             w.addAttribute("text", QString("hi"));
             w.addAttribute("broadcast", true);
             w.addAttribute("count", -7);
             w.addAttribute("utf8", "caf\xc3\xa9");
             w.addNullAttribute("none");
             return w.toString();
         },
         QString::fromUtf8(R"({"textMessage":{"text":"hi","broadcast":true,"count":-7,"utf8":"café","none":null}})")},
        {"nesting, names dropped in arrays, unnamed objects",
         [] {
             Writer root(new JsonWriter("requestListChange"));
             JsonUtil::addAttribute(root, "type", QString("global"));
             {
                 Writer elements = JsonUtil::addArray(root, "elements");
                 {
                     Writer element = elements->addChild("ignored", JsonWriter::Object);
                     JsonUtil::addAttribute(element, "name", QString("profile"));
                     Writer value = JsonUtil::addObject(element, "value");
                     JsonUtil::addAttribute(value, "n", 3);
                     JsonUtil::addAttribute(value, "b", false);
                 }
                 { Writer unnamed = elements->addChild("", JsonWriter::Object); }
                 { Writer inner = elements->addChild("x", JsonWriter::Array); }
                 { Writer null = elements->addChild("y", JsonWriter::Null); }
                 elements->addNullAttribute("z");
             }
             JsonUtil::addAttribute(root, "cookie", "c1");
             return root->toString();
         },
         R"({"requestListChange":{"type":"global","elements":[{"name":"profile","value":{"n":3,"b":false}},{},[],null,null],"cookie":"c1"}})"},
        {"control characters",
         [&] {
             JsonWriter w("t");
             w.addAttribute("text", controls);
             return w.toString();
         },
         R"({"t":{"text":"a\"b\\c\n\t\u0001\u001f/"}})"},
        {"characters beyond the basic plane",
         [&] {
             JsonWriter w("t");
             w.addAttribute(nonBmp, nonBmp);
             return w.toString();
         },
         QString("{\"t\":{\"%1\":\"%1\"}}").arg(nonBmp)},
    };
    QStringList built;
    for (const Case& c : cases) {
        built << c.build();
        EXPECT_EQ(built.last(), c.expected) << c.name;
    }
    EXPECT_EQ(throughPython(built), built);
}

TEST(JsonWriterTest, SecondToStringClosesNothingMore) {
    JsonWriter w("m");
    w.addAttribute("a", 1);
    const QString first = w.toString();
    EXPECT_EQ(w.toString(), first);
    EXPECT_EQ(first, R"({"m":{"a":1}})");
}

TEST(JsonWriterTest, AdditionsAfterToStringAreRefusedAndLogged) {
    Writer w(new JsonWriter("requestX"));
    JsonUtil::addAttribute(w, "a", 1);
    const QString text = w->toString();
    iface::testing::LogCapture log;
    w->addAttribute("b", 2);
    JsonUtil::addAttribute(w, "c", QString("x"));
    w->addNullAttribute("d");
    EXPECT_TRUE(JsonUtil::addArray(w, "e").isNull());
    EXPECT_EQ(w->toString(), text);
    ASSERT_EQ(log.lines.size(), 4);
    EXPECT_TRUE(log.lines[0].endsWith(
        "]: JsonWriter::isReadOnly error: cannot addAttribute or addChild on a JsonWriter object after "
        "toString() has been called\n Name: \"requestX\"\nType: 4"))
        << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[0].startsWith("JsonWriter.cpp[")) << log.lines[0].toStdString();
}

TEST(JsonWriterTest, ChildOutlivingItsRootWritesIntoALiveEncoder) {
    Writer child;
    {
        Writer root(new JsonWriter("m"));
        child = JsonUtil::addObject(root, "late");
    }
    child->addAttribute("a", 1);
    EXPECT_TRUE(child->toString().startsWith("dat:json:"));
    child.reset();
}

TEST(JsonWriterTest, MisnestedBuildGivesNoText) {
    // An unnamed object inside an object has no member name: the encoder stops, the text is empty
    // and the pipe will refuse to send it.
    Writer root(new JsonWriter("m"));
    { Writer unnamed = root->addChild("", JsonWriter::Object); }
    EXPECT_EQ(root->toString(), QString());
}

}  // namespace
}  // namespace pav
