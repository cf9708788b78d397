// The one-shot keyed request on messages fed to a pipe: the request text, the answer that carries
// the request's cookie only, answers over several chunks, and a receiver gone before the end.
#include "jsonapi/tests/ListPipe.h"
#include "pav/PinToUser.h"
#include "pavui/chats/RequestElementsForMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using Pins = RequestElementsForMap<QString, pav::PinToUser>;

class RequestElementsForMapTest : public ::testing::Test {
protected:
    RequestElementsForMapTest()
        : m_pins(Pins::create(m_pipe.lists, pav::PinToUser::jsonAdapter(), "pinToUser", QString())) {}

    void header(const QString& cookie) {
        m_pipe.deliver(QString(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(cookie));
    }
    void chunk(const QString& pin, const QString& user, bool last) {
        m_pipe.deliver(
            QString(R"({"listChunk":{"type":"pinToUser","last":%3,"elements":[{"pin":"%1","userUri":"%2"}]}})")
                .arg(pin, user, last ? "true" : "false"));
    }
    void request(const QString& pin, QObject* receiver) {
        m_pins->request(pin, receiver, [this] { ++m_calls; });
    }

    pav::test::ListPipe m_pipe;
    QSharedPointer<Pins> m_pins;
    QObject m_receiver;
    int m_calls = 0;
};

TEST_F(RequestElementsForMapTest, SendsOneRequestWithTheKeyTypeAndANewCookie) {
    request("2a3b4c5d", &m_receiver);
    const QString first = m_pins->cookie();
    EXPECT_TRUE(first.startsWith('{') && first.endsWith('}'));
    EXPECT_EQ(
        m_pipe.takeSent(),
        QStringList{
            QString(R"({"requestListElements":{"elements":[{"pin":"2a3b4c5d"}],"type":"pinToUser","cookie":"%1"}})")
                .arg(first)});
    request("2a3b4c5d", &m_receiver);
    EXPECT_NE(m_pins->cookie(), first);
}

TEST_F(RequestElementsForMapTest, StoresEveryChunkAndCallsBackAfterTheLast) {
    request("aaaa0001", &m_receiver);
    header(m_pins->cookie());
    chunk("aaaa0001", "pavpim://user/pin/aaaa0001", false);
    EXPECT_EQ(m_calls, 0);
    chunk("bbbb0002", "pavpim://user/pin/bbbb0002", true);
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ((*m_pins)["aaaa0001"].userUri(), "pavpim://user/pin/aaaa0001");
    EXPECT_EQ((*m_pins)["bbbb0002"].userUri(), "pavpim://user/pin/bbbb0002");
    // A key the answer did not carry reads as a default record.
    EXPECT_TRUE((*m_pins)["cccc0003"].userUri().isEmpty());
    // Chunks after the answer are not read.
    chunk("dddd0004", "pavpim://user/pin/dddd0004", true);
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(m_pins->results().contains("dddd0004"));
}

TEST_F(RequestElementsForMapTest, AnswersToOtherCookiesAreIgnored) {
    chunk("aaaa0001", "pavpim://user/pin/aaaa0001", true);
    header(QString());
    chunk("aaaa0001", "pavpim://user/pin/aaaa0001", true);
    request("aaaa0001", &m_receiver);
    header("{00000000-0000-0000-0000-000000000000}");
    chunk("aaaa0001", "pavpim://user/pin/aaaa0001", true);
    EXPECT_EQ(m_calls, 0);
    EXPECT_TRUE(m_pins->results().isEmpty());
}

TEST_F(RequestElementsForMapTest, AReceiverGoneBeforeTheEndSuppressesTheCallback) {
    auto receiver = std::make_unique<QObject>();
    request("aaaa0001", receiver.get());
    header(m_pins->cookie());
    chunk("aaaa0001", "pavpim://user/pin/aaaa0001", false);
    receiver.reset();
    chunk("bbbb0002", "pavpim://user/pin/bbbb0002", true);
    EXPECT_EQ(m_calls, 0);
    EXPECT_EQ((*m_pins)["bbbb0002"].userUri(), "pavpim://user/pin/bbbb0002");
}

TEST_F(RequestElementsForMapTest, RequestAllAsksForEveryKeyInOneMessage) {
    m_pins->requestAll({"aaaa0001", "bbbb0002"}, &m_receiver, [this] { ++m_calls; });
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(R"("elements":[{"pin":"aaaa0001"},{"pin":"bbbb0002"}])")) << sent[0].toStdString();
}

}  // namespace
}  // namespace pavui
