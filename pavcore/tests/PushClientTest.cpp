#include "pavcore/device/PushClient.h"

#include "pavcore/tests/ManualTimers.h"
#include "platform/push/PushListener.h"
#include "platform/push/PushScript.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

using pav::device::PushClient;
using pav::testing::Script;
namespace push = wm::communications::push;

namespace {

class PushClientTest : public ::testing::Test {
protected:
    PushClientTest() { push::resetPushScript(); }
    ~PushClientTest() override { push::resetPushScript(); }

    std::vector<std::string>& requests() { return push::pushScript().requests; }
    void agent(std::function<void(push::PushListener&)> event) {
        push::pushScript().current->deliver(std::move(event));
    }
    std::size_t timers() { return m_timers->pending().size(); }

    zel::slog::SlogCapture m_capture;
    orv::io::AsyncLoop m_loop;
    std::shared_ptr<pav::test::ManualTimers> m_timers = std::make_shared<pav::test::ManualTimers>(m_loop);
    PushClient m_client{m_loop, "app-1", "target.key", "http://ppg.example", {}, m_timers};
    Script m_script;
};

}  // namespace

TEST_F(PushClientTest, SessionThenChannelAndTheChannelAgainWhenAsked) {
    m_client.connect();
    ASSERT_TRUE(m_client.connected());
    m_script.waitFor("session and channel", [&] { return requests().size() == 2; })
        .step(
            "sim change and transport ready",
            [&] {
                EXPECT_EQ((std::vector<std::string>{"session", "channel http://ppg.example"}), requests());
                m_client.connect();  // connected: nothing new
                agent([](push::PushListener& l) { l.onSimChange(); });
                agent([](push::PushListener& l) { l.onPushTransportReady(0); });
                agent([](push::PushListener& l) { l.onPushTransportReady(1); });
                agent([](push::PushListener& l) { l.onPushTransportReady(9); });
            },
            [&] { return m_capture.contains("commandType=*unknown* [code=9]"); });
    ASSERT_EQ("", m_script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"session", "channel http://ppg.example", "channel http://ppg.example",
                                        "channel http://ppg.example"}),
              requests());
    EXPECT_EQ(1, push::pushScript().services);
    EXPECT_EQ(0u, timers());
    EXPECT_TRUE(m_capture.contains("Push transport is ready: commandType=CreateSession"));
    EXPECT_TRUE(m_capture.contains("Creating a new instance of PushService: providerAppId=app-1 targetKey=target.key"));
}

TEST_F(PushClientTest, UnreachableAgentRetriesOnOneAlignedTimer) {
    push::pushScript().cannotStart = true;
    m_client.connect();
    EXPECT_FALSE(m_client.connected());
    ASSERT_EQ(1u, timers());
    auto timer = m_timers->pending()[0];
    EXPECT_EQ("connect_retry", timer->m_name);
    EXPECT_TRUE(timer->m_periodic);
    EXPECT_TRUE(timer->m_coalesce);
    EXPECT_EQ(60, timer->m_interval.total_seconds());
    m_timers->advanceSeconds(60);  // fails again: still the one timer
    EXPECT_EQ(1u, timers());
    push::pushScript().cannotStart = false;
    m_timers->advanceSeconds(60);
    EXPECT_TRUE(m_client.connected());
    EXPECT_EQ(0u, timers());
    // After close() nothing reconnects.
    m_client.close();
    EXPECT_FALSE(m_client.connected());
    m_timers->advanceSeconds(600);
    EXPECT_FALSE(m_client.connected());
}

TEST_F(PushClientTest, FailureEventsCloseWithoutProcessingAndConnectionDownRebuilds) {
    m_client.connect();
    m_script.waitFor("channel", [&] { return requests().size() == 2; })
        .step(
            "hang-up",
            [&] {
                // A message and the hang-up together: the message is not processed.
                push::pushScript().processed = 0;
                push::pushScript().current->hangUp();
            },
            [&] { return !m_client.connected(); })
        .step("reconnect",
              [&] {
                  EXPECT_EQ(0, push::pushScript().processed);
                  EXPECT_EQ(1u, timers());
                  m_timers->advanceSeconds(60);
                  EXPECT_TRUE(m_client.connected());
              })
        .waitFor("new session and channel", [&] { return requests().size() == 4; })
        .step(
            "connection down",
            [&] { agent([](push::PushListener& l) { dynamic_cast<push::PushListener2&>(l).onConnectionDown(); }); },
            [&] { return !m_client.connected(); })
        .step("late completion", [&] {
            EXPECT_EQ(1u, timers());
            m_client.onCreateChannelComplete(push::PushStatus(4, "gone"));
        });
    ASSERT_EQ("", m_script.run(m_loop));
    EXPECT_EQ(0, push::pushScript().services);
    EXPECT_TRUE(m_capture.contains("Closing since received failure event(s)=Read|Disconnected"));
    EXPECT_TRUE(
        m_capture.contains("Connection is down; ignore unexpected callback onCreateChannelComplete() with status=4"));
}

TEST_F(PushClientTest, SessionAndChannelErrorsAreOnlyLogged) {
    push::pushScript().channelStatus = push::PushStatus(12, "no route");
    m_client.connect();
    m_script
        .waitFor("channel failed",
                 [&] {
                     return m_capture.contains(
                         "Failed to create channel with http://ppg.example: errorCode=12 errorDescription=no route");
                 })
        .step(
            "session error",
            [&] { agent([](push::PushListener& l) { l.onCreateSessionComplete(push::PushStatus(3, "busy")); }); },
            [&] {
                return m_capture.contains("Failed to create session with PNS agent: errorCode=3 errorDescription=busy");
            });
    ASSERT_EQ("", m_script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"session", "channel http://ppg.example"}), requests());
    EXPECT_EQ(0u, timers());
    EXPECT_TRUE(m_client.connected());
}
