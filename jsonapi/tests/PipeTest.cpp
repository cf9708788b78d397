// The pipe against a daemon played by the test: the frames a service may send, the reopen with a
// growing delay, and what the pipe writes.
#include "QtPump.h"
#include "Recorder.h"
#include "ScriptedDaemon.h"
#include "iface/tests/support.h"
#include "pav/JsonWriter.h"
#include "pav/PPSManager.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace pav {
namespace {

using test::pumpUntil;
using test::Recorder;
using test::ScriptedDaemon;

const std::string sentinel = "@pav\nmsg::pav\ndat:json:{\"sentinel\":{}}\n";
const QStringList heardNames = {"__RESYNCH__", "hello", "first", "second", "sentinel"};

QSharedPointer<PPSManager> corePipe() {
    return QSharedPointer<PPSManager>(new PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048"));
}

// A pipe to the core made against a daemon of the test's, logging to the test, with its first
// connection.
struct Wired {
    ScriptedDaemon daemon;
    iface::testing::LogCapture log;
    QSharedPointer<PPSManager> pipe = corePipe();
    Recorder recorder{*pipe, heardNames};
    int first = daemon.connection(1);
};

class PipeTest : public ::testing::Test {
protected:
    PipeTest() { PPSManager::setRetrySpeedUp(100); }
    ~PipeTest() override { PPSManager::setRetrySpeedUp(1); }
};

TEST_F(PipeTest, FramesTheServiceWrites) {
    struct Row {
        const char* name;
        std::string frame;  // empty: the stream ends
        QStringList heard;
        QString line;  // a level-2 line, or nothing logged at that level
        bool reopens;
    };
    const QString resynch = "__RESYNCH__ |@pav";
    const Row rows[] = {
        {"ordinary change",
         "@pav\nmsg::pav\ndat:json:{\"hello\":{\"a\":\"1\",\"b\":\"secret\"}}\n",
         {"hello(1)"},
         "",
         false},
        {"purged, with a change",
         "|@pav\nmsg::pav\ndat:json:{\"hello\":{\"a\":\"2\"}}\n",
         {resynch, "hello(2)"},
         "pav: PPS Object was purged. Too many pending messages and buffer had to be cleared.",
         false},
        {"the daemon's purge notice",
         "|@pav\n",
         {resynch},
         "pav: PPS Object was purged. Too many pending messages and buffer had to be cleared.",
         false},
        {"deleted",
         "-@pav\n",
         {resynch},
         "pav: PPS Object has been deleted: pavcore probably disconnected: -@pav (6 bytes)",
         true},
        {"purged object",
         "*@pav\nmsg::pav\ndat:json:{\"hello\":{\"b\":\"secret\"}}\n",
         {resynch},
         "pav: PPS Object has been deleted: pavcore probably disconnected: *@pav (49 bytes)",
         true},
        {"served again", "+@pav\n", {"__RESYNCH__ +@pav"}, "pav: PPS Object is served again", false},
        {"two members in dat",
         "@pav\nmsg::pav\ndat:json:{\"first\":{\"a\":\"1\"},\"second\":{}}\n",
         {"first(1)"},
         "",
         false},
        {"undecodable text",
         "@pav\nsecret text without a colon\n",
         {},
         "pav: Unable to parse invalid PPS object: @pav (33 bytes). Error code: Parse error",
         false},
        {"dat that is no JSON",
         "@pav\nmsg::pav\ndat::secret text\n",
         {},
         "pav: Error occurred decoding PPS buffer (parsing dat attribute). Error code: Bad type",
         false},
        {"another object",
         "@other\nmsg::pav\ndat:json:{\"hello\":{}}\n",
         {},
         "pav: Error occurred decoding root of PPS buffer. Error code: Not found",
         false},
        {"empty dat",
         "@pav\nmsg::pav\ndat:json:{}\n",
         {},
         "pav: No message in the dat attribute of PPS buffer: @pav",
         false},
        {"empty change", "\n", {}, "pav: Unable to parse empty PPS object:  (1 bytes)", false},
        {"refused write",
         "!@pav\nerrno::27\n",
         {},
         "pav: A message written to PPS was refused. Error code: File too large",
         false},
        {"longer than the buffer, asked for again",
         "@pav\nmsg::pav\ndat:json:{\"hello\":{\"b\":\"" + std::string(70000, 's') + "\"}}\n",
         {resynch},
         "pav: Dropped a PPS change longer than 65536 bytes",
         false},
        {"end of stream", "", {resynch}, "pav: Read 0 bytes from PPS", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Wired wired;
        auto& [daemon, log, pipe, recorder, first] = wired;
        ASSERT_GE(first, 0);
        if (row.frame.empty())
            daemon.close(first);
        else
            ASSERT_TRUE(daemon.write(first, row.frame));
        const int next = row.reopens ? daemon.connection(2) : first;
        ASSERT_GE(next, 0);
        ASSERT_TRUE(daemon.write(next, sentinel));
        ASSERT_TRUE(pumpUntil([&] { return wired.recorder.heard.contains("sentinel"); }));
        recorder.heard.removeAll("sentinel");
        EXPECT_EQ(recorder.heard, row.heard);
        EXPECT_TRUE(pipe->connected()->get());
        if (row.reopens) {
            EXPECT_TRUE(log.has("pav: Will retry PPS connection in 0 sec.")) << log.lines.join('\n').toStdString();
            EXPECT_TRUE(log.has("pav: closing PPS file descriptor"));
        }
        if (row.line.isEmpty()) {
            EXPECT_FALSE(log.has("Error") || log.has("Unable")) << log.lines.join('\n').toStdString();
        } else {
            EXPECT_TRUE(log.has(row.line)) << log.lines.join('\n').toStdString();
        }
        // Changes are logged by their header and size, never their content.
        EXPECT_FALSE(log.has("secret")) << log.lines.join('\n').toStdString();
    }
}

// Writes the daemon refuses in a row (frames it can never take) make one line at the first and one
// with their count once the service writes again.
TEST_F(PipeTest, ARowOfRefusedWritesIsLoggedOnceWithItsCount) {
    Wired wired;
    auto& [daemon, log, pipe, recorder, connection] = wired;
    ASSERT_GE(connection, 0);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(daemon.write(connection, "!@pav\nerrno::11\n"));
    ASSERT_TRUE(daemon.write(connection, sentinel));
    ASSERT_TRUE(daemon.write(connection, "!@pav\nerrno::11\n"));
    ASSERT_TRUE(daemon.write(connection, sentinel));
    ASSERT_TRUE(pumpUntil([&] { return wired.recorder.heard.count("sentinel") == 2; }));
    EXPECT_EQ(log.lines.filter("A message written to PPS was refused").size(), 2) << log.lines.join('\n').toStdString();
    EXPECT_EQ(log.lines.filter("pav: 3 messages written to PPS in a row were refused").size(), 1)
        << log.lines.join('\n').toStdString();
    EXPECT_EQ(log.lines.filter("in a row were refused").size(), 1) << "a row of one is its first line";
}

TEST_F(PipeTest, FirstOpenConnectsWithoutResynch) {
    ScriptedDaemon daemon;
    iface::testing::LogCapture log;
    auto pipe = corePipe();
    Recorder recorder(*pipe, {"__RESYNCH__"});
    EXPECT_TRUE(pipe->connected()->get());
    EXPECT_EQ(daemon.opens(), 1);
    EXPECT_EQ(daemon.lastPath(), "/pps/services/pavcore/pav?backlog=2048");
    ASSERT_GE(log.lines.size(), 2);
    EXPECT_TRUE(
        log.lines[0].endsWith("]: pav: Attempting to connect to PPS channel: /pps/services/pavcore/pav?backlog=2048"))
        << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[0].startsWith("PPSManager.cpp[")) << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[1].endsWith("]: pav: Connected ....")) << log.lines[1].toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.heard.isEmpty());
}

TEST_F(PipeTest, AbsentObjectIsRetriedWithAGrowingDelayUntilItOpens) {
    ScriptedDaemon daemon;
    daemon.answer(ENOENT);
    iface::testing::LogCapture log;
    auto pipe = corePipe();
    Recorder recorder(*pipe, {"__RESYNCH__"});
    auto retries = [&] {
        QStringList seconds;
        for (const QString& line : log.lines) {
            const int at = line.indexOf("pav: Will retry PPS connection in ");
            if (at >= 0) seconds << line.mid(at + 34).section(' ', 0, 0);
        }
        return seconds;
    };
    ASSERT_TRUE(pumpUntil([&] { return retries().size() >= 9; }));
    EXPECT_EQ(retries().mid(0, 9), QStringList({"0", "0", "0", "1", "3", "6", "10", "10", "10"}));
    EXPECT_TRUE(log.has("pav: Failed to open PPS channel. Error: No such file or directory"));
    EXPECT_FALSE(pipe->connected()->get());
    EXPECT_TRUE(recorder.heard.isEmpty());

    daemon.answer(0);
    ASSERT_TRUE(pumpUntil([&] { return pipe->connected()->get(); }));
    const int connection = daemon.connection(1);
    EXPECT_EQ(recorder.heard, QStringList({"__RESYNCH__ |@pav"}));
    // The delay starts again from 200 ms.
    log.lines.clear();
    ASSERT_TRUE(daemon.write(connection, "-@pav\n"));
    ASSERT_TRUE(pumpUntil([&] { return daemon.connection(2) >= 0 && pipe->connected()->get(); }));
    EXPECT_EQ(retries(), QStringList({"0"}));
    EXPECT_EQ(recorder.heard, QStringList({"__RESYNCH__ |@pav", "__RESYNCH__ |@pav"}));
}

// Two phones in one process: each pipe keeps the daemon that $ZEL_RUNTIME_DIR named when it was made.
TEST_F(PipeTest, ReopensThroughTheDaemonOfItsConstruction) {
    ScriptedDaemon own;
    auto pipe = corePipe();
    Recorder recorder(*pipe, {"__RESYNCH__"});
    ScriptedDaemon other;
    auto otherPipe = corePipe();
    ASSERT_TRUE(own.write(own.connection(1), "-@pav\n"));
    ASSERT_TRUE(pumpUntil([&] { return own.connection(2) >= 0 && pipe->connected()->get(); }));
    EXPECT_EQ(own.opens(), 2);
    EXPECT_EQ(other.opens(), 1);
    EXPECT_EQ(recorder.heard, QStringList({"__RESYNCH__ |@pav"}));
}

TEST_F(PipeTest, EachMessageIsOneWriteWithMsgAndDat) {
    ScriptedDaemon daemon;
    iface::testing::LogCapture log;
    auto pipe = corePipe();
    const int connection = daemon.connection(1);
    QSharedPointer<JsonWriter> message(new JsonWriter("textMessage"));
    message->addAttribute("text", QString("hi"));
    pipe->requests().send(message);
    EXPECT_EQ(daemon.read(connection), "msg::pav\ndat:json:{\"textMessage\":{\"text\":\"hi\"}}\n");
    EXPECT_TRUE(message->isReadOnly());
    EXPECT_TRUE(log.lines.contains("Outgoing JSON (pav): textMessage")) << log.lines.join('\n').toStdString();
    pipe->requests().send(Requests::make("clearSystemNotifications", JsonWriter::Null));
    EXPECT_EQ(daemon.read(connection), "msg::pav\ndat:json:{\"clearSystemNotifications\":null}\n");
}

// The request's encoded line is what goes out: the pipe never reads the JSON back, so even a nesting
// deeper than a reader takes is written as it is.
TEST_F(PipeTest, RequestsGoOutAsTheirEncoderWroteThem) {
    struct Row {
        const char* name;
        std::function<void(JsonWriter&)> fill;
    };
    const Row rows[] = {
        {"texts that need escapes",
         [](JsonWriter& w) {
             w.addAttribute("text", QString::fromUtf8("\"quoted\" \\ tab\t line\n \x01 \xc3\xa9 \xe2\x80\xa8"));
         }},
        {"numbers, flags and null",
         [](JsonWriter& w) {
             w.addAttribute("n", -7);
             w.addAttribute("b", false);
             w.addNullAttribute("z");
         }},
        {"deeper than a reader takes",
         [](JsonWriter& w) {
             QList<QSharedPointer<JsonWriter>> chain{w.addChild("a", JsonWriter::Array)};
             for (int i = 0; i < 300; ++i) chain << chain.last()->addChild(QString(), JsonWriter::Array);
             while (!chain.isEmpty()) chain.takeLast()->toString();
         }},
    };
    ScriptedDaemon daemon;
    iface::testing::LogCapture log;
    auto pipe = corePipe();
    const int connection = daemon.connection(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QSharedPointer<JsonWriter> request = Requests::make("r");
        row.fill(*request);
        pipe->requests().send(request);
        const QByteArray encoded = request->encoded();
        EXPECT_TRUE(encoded.startsWith("dat:json:{\"r\":"));
        EXPECT_EQ(daemon.read(connection), "msg::pav\n" + encoded.toStdString());
    }
    EXPECT_FALSE(log.has("An error occurred")) << log.lines.join('\n').toStdString();
}

// A write that finds the connection gone, and one made while it is away, wait for the reopen: they
// are written on the next connection, first, in order, once each.
TEST_F(PipeTest, WritesOnAGoneConnectionGoAfterTheReopen) {
    ScriptedDaemon daemon;
    iface::testing::LogCapture log;
    auto pipe = corePipe();
    const int connection = daemon.connection(1);

    // The object went: the write finds the pipe broken, never a signal, and the pipe opens again.
    daemon.close(connection);
    pipe->requests().send(Requests::make("first"));
    EXPECT_TRUE(log.has("pav: The PPS connection went while writing: Broken pipe"))
        << log.lines.join('\n').toStdString();
    EXPECT_FALSE(pipe->connected()->get());
    // Written while closed: it waits too.
    daemon.answer(ENOENT);
    pipe->requests().send(Requests::make("second"));
    EXPECT_FALSE(log.has("An error occurred writing to PPS")) << log.lines.join('\n').toStdString();
    daemon.answer(0);
    ASSERT_TRUE(pumpUntil([&] { return pipe->connected()->get(); }));
    const int reopened = daemon.connection(2);
    EXPECT_NE(daemon.read(reopened).find("{\"first\":"), std::string::npos);
    EXPECT_NE(daemon.read(reopened).find("{\"second\":"), std::string::npos);
    ASSERT_TRUE(daemon.write(reopened, sentinel));
    Recorder recorder(*pipe, {"sentinel"});
    ASSERT_TRUE(pumpUntil([&] { return !recorder.heard.isEmpty(); }));
    char buffer[256];
    EXPECT_EQ(-1, ::recv(reopened, buffer, sizeof buffer, MSG_DONTWAIT)) << "each once";
    EXPECT_TRUE(log.has("pav: Writing the 2 messages that waited while the connection was away"));
}

// A text sent while the connection is away.
QSharedPointer<JsonWriter> text(const char* words) {
    auto request = Requests::make("textMessage");
    request->addAttribute(QStringLiteral("text"), QString::fromLatin1(words));
    return request;
}

// The token a kept request was written with, "" when it has none.
std::string tokenOf(const std::string& frame) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\"once\":\"([0-9a-f-]+)\"")).match(QString::fromStdString(frame));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

// The user's kept requests that wait when the pipe ends (a pav killed or stopped) are written by the
// next pipe on their file, first, in order, once each, with the tokens they waited with; what was not
// kept (a list's request) goes with the pipe, and a request written before it ended is not written
// again. Kept requests the socket takes at once are never kept at all.
TEST_F(PipeTest, KeptRequestsThatWaitAreWrittenByTheNextPipeFirstInOrderOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pav/pav.waiting"));
    ScriptedDaemon daemon;
    iface::testing::LogCapture log;
    std::string tokens[2];
    {
        auto pipe = corePipe();
        pipe->keepIn(file);
        const int connection = daemon.connection(1);
        pipe->requests().sendKept(text("at once"));
        EXPECT_EQ(tokenOf(daemon.read(connection)), "") << "written at once: no token";
        daemon.answer(ENOENT);
        daemon.close(connection);
        ASSERT_TRUE(pumpUntil([&] { return !pipe->connected()->get(); }));
        pipe->requests().sendKept(text("first"));
        pipe->requests().send(Requests::make("requestListAll"));
        pipe->requests().sendKept(text("second"));
        const QStringList kept = pipe->kept()->get();
        ASSERT_EQ(kept.size(), 2);
        EXPECT_TRUE(kept.at(0).contains("\"first\"")) << kept.at(0).toStdString();
        EXPECT_TRUE(kept.at(1).contains("\"second\""));
        tokens[0] = tokenOf(kept.at(0).toStdString());
        tokens[1] = tokenOf(kept.at(1).toStdString());
        EXPECT_NE(tokens[0], "");
        EXPECT_NE(tokens[0], tokens[1]);
    }
    // The next pipe starts while the connection is still away: it shows them meanwhile.
    auto next = corePipe();
    next->keepIn(file);
    EXPECT_EQ(
        next->kept()->get(),
        QStringList({QString::fromStdString(R"({"textMessage":{"text":"first","once":")" + tokens[0] + "\"}}"),
                     QString::fromStdString(R"({"textMessage":{"text":"second","once":")" + tokens[1] + "\"}}")}));
    daemon.answer(0);
    const int connection = daemon.connection(2);
    ASSERT_TRUE(pumpUntil([&] { return next->connected()->get() && next->kept()->get().isEmpty(); }));
    next->requests().send(Requests::make("newer"));
    const std::string first = daemon.read(connection);
    const std::string second = daemon.read(connection);
    EXPECT_NE(first.find("\"text\":\"first\""), std::string::npos) << first;
    EXPECT_EQ(tokenOf(first), tokens[0]);
    EXPECT_NE(second.find("\"text\":\"second\""), std::string::npos) << second;
    EXPECT_EQ(tokenOf(second), tokens[1]);
    EXPECT_NE(daemon.read(connection).find("{\"newer\":"), std::string::npos);
    EXPECT_TRUE(log.has("pav: 2 requests an earlier run kept while they waited are written first, in order"));
    // Written: a third pipe on the file has nothing to write.
    next.reset();
    auto third = corePipe();
    third->keepIn(file);
    EXPECT_TRUE(third->kept()->get().isEmpty());
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray());
}

// The file as a pav killed amid its writes leaves it: one request written and marked, one written but
// not marked yet (it goes again, with its token, which the service takes once), and one cut short as
// it was being kept (it was never the user's sent text: nothing of it goes).
TEST_F(PipeTest, AKeptFileCutShortWritesWhatItHoldsWhole) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pav.waiting"));
    const QByteArray frame = "msg::pav\ndat:json:{\"textMessage\":{\"text\":\"unmarked\",\"once\":\"t-2\"}}\n";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray marked = "msg::pav\ndat:json:{\"textMessage\":{\"text\":\"marked\",\"once\":\"t-1\"}}\n";
        out.write("K 1 " + QByteArray::number(marked.size()) + "\n" + marked + "\nW 1\n");
        out.write("K 2 " + QByteArray::number(frame.size()) + "\n" + frame + "\n");
        out.write("K 3 90\nmsg::pav\ndat:json:{\"textM");
    }
    ScriptedDaemon daemon;
    auto pipe = corePipe();
    pipe->keepIn(file);
    const int connection = daemon.connection(1);
    EXPECT_EQ(daemon.read(connection), frame.toStdString());
    pipe->requests().sendKept(text("new"));
    const std::string next = daemon.read(connection);
    EXPECT_NE(next.find("\"text\":\"new\""), std::string::npos) << next;
    EXPECT_EQ(tokenOf(next), "");
}

}  // namespace
}  // namespace pav
