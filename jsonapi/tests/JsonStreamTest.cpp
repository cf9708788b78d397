// The stream reader on messages fed to the pipe as the core writes them, the chunked sender, and
// the queue of stream-starting jobs.
#include "ListPipe.h"
#include "QtPump.h"
#include "iface/Realm.h"
#include "pav/JsonStream.h"
#include "pav/StreamQueue.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdlib>
#include <memory>
#include <vector>

namespace pav {
namespace {

// A chunk of the stream: "+id base64" and "+id base64 last", "!id" a streamError, "~" a
// resynchronisation; "-id" cancels, "-owner" cancels the owner's streams, "size N" sets the limit.
struct Case {
    const char* name;
    std::vector<const char*> steps;
    // "id status data" of each call, in order.
    QStringList calls;
    QStringList pendingAfter;
};

// Streams s1 (owner 1) and s2, s3 (owner 2) are expected before the steps; "ab" is YWI=, "cd" Y2Q=,
// "ef" ZWY=.
const Case cases[] = {
    {"three chunks joined in order", {"+s1 YWI=", "+s1 Y2Q=", "+s1 ZWY= last"}, {"s1 0 abcdef"}, {"s2", "s3"}},
    {"an empty last chunk completes an empty stream", {"+s2  last"}, {"s2 0 "}, {"s1", "s3"}},
    {"a chunk without last is not the end", {"+s1 YWI=", "+s1 Y2Q="}, {}, {"s1", "s2", "s3"}},
    {"a streamError hands over what came", {"+s1 YWI=", "!s1", "+s1 Y2Q= last"}, {"s1 1 ab"}, {"s2", "s3"}},
    {"a resynchronisation ends every stream, in id order",
     {"+s3 YWI=", "~", "+s3 Y2Q= last"},
     {"s1 2 ", "s2 2 ", "s3 2 ab"},
     {}},
    {"chunks of a cancelled stream are dropped", {"+s1 YWI=", "-s1", "+s1 Y2Q= last"}, {}, {"s2", "s3"}},
    {"chunks of a cancelled owner are dropped", {"-owner", "+s2 YWI= last", "+s3 YWI= last"}, {}, {"s1"}},
    {"chunks and errors of unknown ids are dropped", {"+x YWI= last", "!y"}, {}, {"s1", "s2", "s3"}},
    {"a stream passing the size limit ends with an error",
     {"size 3", "+s1 YWI=", "+s1 Y2Q=", "+s1 ZWY= last"},
     {"s1 1 ab"},
     {"s2", "s3"}},
};

class JsonStreamTest : public ::testing::Test {
protected:
    JsonStreamTest() : m_stream(m_pipe.lists->pipe()) {}

    JsonStream::Callback recorder() {
        return JsonStream::Callback{&m_receiver, [this](QString id, QByteArray data, int status) {
                                        m_calls << QString("%1 %2 %3").arg(id).arg(status).arg(QString(data));
                                    }};
    }
    void play(const QString& step) {
        const QStringList words = step.mid(1).split(' ');
        if (step.startsWith('+')) {
            const QString last = words.value(2) == "last" ? R"(,"last":true)" : "";
            m_pipe.deliver(QString(R"({"stream":{"id":"%1","value":"%2"%3}})").arg(words[0], words.value(1), last));
        } else if (step.startsWith('!')) {
            m_pipe.deliver(QString(R"({"streamError":{"id":"%1"}})").arg(words[0]));
        } else if (step == "~") {
            m_pipe.resynch();
        } else if (step == "-owner") {
            m_stream.cancelOwner(&m_owner2);
        } else if (step.startsWith('-')) {
            m_stream.cancel(words[0]);
        } else if (step.startsWith("size ")) {
            m_stream.setMaxSize(step.mid(5).toInt());
        }
    }

    test::ListPipe m_pipe;
    JsonStream m_stream;
    QObject m_receiver;
    int m_owner1 = 0;
    int m_owner2 = 0;
    QStringList m_calls;
};

TEST_F(JsonStreamTest, Cases) {
    for (const Case& c : cases) {
        m_stream.cancelOwner(&m_owner1);
        m_stream.cancelOwner(&m_owner2);
        m_stream.setMaxSize(16 * 1024 * 1024);
        m_stream.expect("s3", recorder(), &m_owner2);
        m_stream.expect("s1", recorder(), &m_owner1);
        m_stream.expect("s2", recorder(), &m_owner2);
        m_calls.clear();
        for (const char* step : c.steps) play(step);
        EXPECT_EQ(m_calls, c.calls) << c.name;
        EXPECT_EQ(m_stream.pendingIds(), c.pendingAfter) << c.name;
    }
}

TEST_F(JsonStreamTest, AGoneReceiverIsNotCalledAndItsStreamStillEnds) {
    auto receiver = std::make_unique<QObject>();
    m_stream.expect("s1", {receiver.get(), [this](QString, QByteArray, int) { m_calls << "called"; }}, nullptr);
    receiver.reset();
    play("+s1 YWI=");
    EXPECT_EQ(m_stream.pendingIds(), QStringList({"s1"}));
    play("+s1 YWI= last");
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_TRUE(m_stream.pendingIds().isEmpty());
}

TEST_F(JsonStreamTest, ACallbackMayStartTheNextStreamDuringAResynchronisation) {
    m_stream.expect("s1",
                    {&m_receiver,
                     [this](QString id, QByteArray, int status) {
                         m_calls << QString("%1 %2").arg(id).arg(status);
                         m_stream.expect("s9", recorder(), nullptr);
                     }},
                    nullptr);
    play("~");
    EXPECT_EQ(m_calls, QStringList({"s1 2"}));
    EXPECT_EQ(m_stream.pendingIds(), QStringList({"s9"}));
}

TEST_F(JsonStreamTest, AStreamWithoutChunksForTheIdleTimeIsInterrupted) {
    m_stream.setIdleTimeout(1);
    m_stream.expect("s1", recorder(), nullptr);
    play("+s1 YWI=");
    EXPECT_TRUE(test::pumpUntil([&] { return !m_calls.isEmpty(); }));
    EXPECT_EQ(m_calls, QStringList({"s1 2 ab"}));
    EXPECT_TRUE(m_stream.pendingIds().isEmpty());
}

TEST_F(JsonStreamTest, NewIdsNameTheProcessAndAvoidPendingOnes) {
    std::srand(7);
    const QString first = m_stream.newStreamId();
    EXPECT_TRUE(first.startsWith(QString::number(QCoreApplication::applicationPid()) + ":")) << first.toStdString();
    m_stream.expect(first, recorder(), nullptr);
    std::srand(7);
    const QString second = m_stream.newStreamId();
    EXPECT_NE(second, first);
}

// What sendStream writes, read back by the stream reader, gives the bytes sent.
TEST_F(JsonStreamTest, SentStreamsGoInChunksOf20480Characters) {
    QByteArray data(30000, '\0');
    for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 256);
    m_pipe.takeSent();
    m_stream.sendStream("up", data);
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 2);
    QStringList values;
    for (const QString& text : sent) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object().value("stream").toObject();
        EXPECT_EQ(message.value("id").toString(), "up");
        values << message.value("value").toString();
    }
    EXPECT_EQ(values[0].size(), 20480);
    EXPECT_EQ(values[1].size(), 40000 - 20480);
    EXPECT_FALSE(sent[0].contains("last"));
    EXPECT_TRUE(sent[1].endsWith(R"("last":true}})")) << sent[1].toStdString();

    m_stream.expect("up", recorder(), nullptr);
    for (const QString& text : sent) m_pipe.deliver(text);
    ASSERT_EQ(m_calls.size(), 1);
    EXPECT_TRUE(m_calls[0].startsWith("up 0 "));

    QByteArray joined;
    m_stream.expect("up", {&m_receiver, [&](QString, QByteArray bytes, int) { joined = bytes; }}, nullptr);
    for (const QString& text : sent) m_pipe.deliver(text);
    EXPECT_EQ(joined, data);

    m_stream.sendStream("none", QByteArray());
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
}

class StreamQueueTest : public ::testing::Test {
protected:
    StreamQueue::Job job(const QString& name) {
        return [this, name] { m_ran << name; };
    }
    QStringList takeRan() {
        iface::testing::turnLoop();
        const QStringList out = m_ran;
        m_ran.clear();
        return out;
    }

    StreamQueue m_queue{iface::Realm::getDefault()};
    QStringList m_ran;
};

TEST_F(StreamQueueTest, TheNewestJobRunsFirstAndOneAtATime) {
    m_queue.enqueue(job("A"));
    m_queue.enqueue(job("B"));
    m_queue.enqueue(job("C"));
    EXPECT_TRUE(m_ran.isEmpty());
    EXPECT_EQ(takeRan(), QStringList({"C"}));
    EXPECT_EQ(takeRan(), QStringList());
    m_queue.next();
    EXPECT_EQ(takeRan(), QStringList({"B"}));
    m_queue.next();
    EXPECT_EQ(takeRan(), QStringList({"A"}));
    m_queue.next();
    EXPECT_EQ(takeRan(), QStringList());
    // Empty again: the next job runs without waiting for next().
    m_queue.enqueue(job("D"));
    EXPECT_EQ(takeRan(), QStringList({"D"}));
}

TEST_F(StreamQueueTest, ARemovedJobNeverRuns) {
    const int a = m_queue.enqueue(job("A"));
    const int b = m_queue.enqueue(job("B"));
    EXPECT_NE(a, b);
    m_queue.remove(b);
    EXPECT_EQ(takeRan(), QStringList({"A"}));
    m_queue.remove(a);
    m_queue.next();
    EXPECT_EQ(takeRan(), QStringList());
}

TEST_F(StreamQueueTest, ARunPostedForAQueueThatIsGoneDoesNothing) {
    auto queue = std::make_unique<StreamQueue>(iface::Realm::getDefault());
    queue->enqueue(job("A"));
    queue.reset();
    EXPECT_EQ(takeRan(), QStringList());
}

}  // namespace
}  // namespace pav
