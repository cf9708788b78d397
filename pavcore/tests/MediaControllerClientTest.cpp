#include "pavcore/device/MediaControllerClient.h"

#include "pavcore/tests/ManualTimers.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

using pav::core::Media;
using pav::testing::Script;

namespace {

// Counts what reached the client, so that a step can wait for it.
class Client : public pav::device::MediaControllerClient {
public:
    using MediaControllerClient::MediaControllerClient;
    std::size_t m_messages = 0;

protected:
    void onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat,
                   orv::pps::Attribute const* id) override {
        MediaControllerClient::onMessage(msg, dat, id);
        ++m_messages;
    }
};

// The media controller, played by the test; keeps the ids of the subscriptions.
class Controller : public pav::testing::ScriptedService {
public:
    using ScriptedService::ScriptedService;
    std::vector<std::string> m_ids;

protected:
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                   orv::pps::Attribute const& dat, orv::pps::Attribute const* id) override {
        m_ids.push_back(id ? id->m_value : "-");
        ScriptedService::onMessage(sender, msg, dat, id);
    }
};

std::string describe(boost::optional<Media> const& media) {
    if (!media) return "none";
    return media->artist + "|" + media->track + "|" + std::to_string(media->duration) + "|" +
           std::to_string(int(media->state));
}

class MediaControllerClientTest : public ::testing::Test {
protected:
    MediaControllerClientTest() {
        m_client.setTimers(m_timers);
        m_client.setRetryDelay(boost::posix_time::milliseconds(20));
    }

    // The loop forgets its watches when it stops, so each test is one script: deliver() adds a step
    // that posts the controller's messages and waits until the client has handled them.
    using Messages = std::vector<std::pair<std::string, std::string>>;
    void deliver(Messages const& messages) {
        auto target = std::make_shared<std::size_t>(0);
        m_script.step(
            "deliver " + messages.front().first,
            [this, messages, target] {
                *target = m_client.m_messages + messages.size();
                for (auto const& m : messages) EXPECT_TRUE(m_service.post(m.first, m.second));
            },
            [this, target] { return m_client.m_messages >= *target; });
    }
    void deliver(std::string const& msg, std::string const& dat) { deliver(Messages{{msg, dat}}); }
    void subscribe() {
        auto before = std::make_shared<std::size_t>(0);
        m_script.step(
            "md_subscribe",
            [this, before] {
                *before = m_service.m_received.size();
                m_client.subscribe();
            },
            [this, before] { return m_service.m_received.size() > *before; });
    }
    void then(std::function<void()> check) { m_script.step("check", std::move(check)); }
    void run() { ASSERT_EQ("", m_script.run(m_loop)); }

    long pendingSeconds() {
        auto const& pending = m_timers->pending();
        return pending.size() == 1 ? pending[0]->m_interval.total_seconds() : -long(pending.size());
    }

    pav::testing::WithoutStandIns m_withoutController{"mediacontroller"};
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    Controller m_service{m_loop, pav::device::MediaControllerClient::st_path};
    std::shared_ptr<pav::test::ManualTimers> m_timers = std::make_shared<pav::test::ManualTimers>(m_loop);
    std::vector<std::string> m_sent;
    Script m_script;
    Client m_client{m_loop, [this](boost::optional<Media> const& m) { m_sent.push_back(describe(m)); }, 5, 30,
                    orv::pps::Path(pav::device::MediaControllerClient::st_path)};
};

std::string const update = R"({"artist":"Kraftwerk","track":"Tour","duration":264000})";

}  // namespace

TEST_F(MediaControllerClientTest, SettlesThenKeepsTheMinimumInterval) {
    subscribe();
    then([&] {
        ASSERT_EQ(1u, m_service.m_received.size());
        EXPECT_EQ("md_subscribe", m_service.m_received[0].msg);
        EXPECT_EQ("", m_service.m_received[0].dat);
        EXPECT_EQ(std::vector<std::string>{"1"}, m_service.m_ids);
    });
    // The first send comes after the settle delay only.
    deliver({{"md_update", update}, {"m_state", "playing"}});
    then([&] {
        EXPECT_EQ(5, pendingSeconds());
        m_timers->advanceSeconds(4);
        EXPECT_TRUE(m_sent.empty());
        m_timers->advanceSeconds(1);
        EXPECT_EQ(std::vector<std::string>{"Kraftwerk|Tour|264000|0"}, m_sent);
        // 10 s after a send the next one waits out the 30 s.
        m_timers->advanceSeconds(10);
    });
    deliver("m_state", "paused");
    then([&] {
        EXPECT_EQ(20, pendingSeconds());
        m_timers->advanceSeconds(1);
    });
    // A second state within the wait replaces the timer; only the state current at firing goes.
    deliver("m_state", "playing");
    then([&] { EXPECT_EQ(19, pendingSeconds()); });
    deliver("m_state", "paused");
    then([&] {
        m_timers->advanceSeconds(18);
        EXPECT_EQ(1u, m_sent.size());
        m_timers->advanceSeconds(1);
        EXPECT_EQ((std::vector<std::string>{"Kraftwerk|Tour|264000|0", "Kraftwerk|Tour|264000|1"}), m_sent);
        m_timers->advanceSeconds(40);
    });
    // 40 s after a send: the settle delay again. Same track with another duration changes nothing;
    // an unknown state text still sends the media unchanged.
    deliver({{"md_update", R"({"artist":"Kraftwerk","track":"Tour","duration":1})"}, {"m_state", "rewinding"}});
    then([&] {
        EXPECT_EQ(5, pendingSeconds());
        m_timers->advanceSeconds(5);
        EXPECT_EQ("Kraftwerk|Tour|264000|1", m_sent.back());
        m_timers->advanceSeconds(60);
    });
    // Stopped: the callback hears of no media.
    deliver("m_state", "stopped");
    then([&] {
        m_timers->advanceSeconds(5);
        EXPECT_EQ("none", m_sent.back());
        EXPECT_EQ(4u, m_sent.size());
    });
    run();
}

TEST_F(MediaControllerClientTest, MalformedAndIncompleteUpdates) {
    zel::slog::SlogCapture capture;
    subscribe();
    deliver("md_update", update);
    // Wrong types are errors that keep the stored media.
    deliver({{"md_update", R"({"artist":"A","track":"B","duration":"12"})"},
             {"md_update", R"({"artist":7,"track":"B","duration":12})"},
             {"md_update", "{not json"},
             {"md_volume", "{}"}});
    then([&] {
        EXPECT_EQ("Kraftwerk|Tour|264000|0", describe(m_client.media()));
        EXPECT_TRUE(capture.contains(R"(Error parsing dat={"artist":"A","track":"B","duration":"12"} as JSON: )"));
        EXPECT_TRUE(capture.contains("Received unsupported message type=md_volume; ignoring"));
        EXPECT_TRUE(m_timers->pending().empty());
    });
    // Incomplete: the media is cleared, nothing is sent, and a state has nothing to act on.
    for (auto const* incomplete : {R"({"artist":"","track":"B","duration":1})", R"({"artist":"A","duration":1})",
                                   R"({"artist":"A","track":"B"})"}) {
        deliver("md_update", update);
        deliver("md_update", incomplete);
        then([&, incomplete] { EXPECT_FALSE(m_client.media()) << incomplete; });
    }
    deliver("m_state", "playing");
    then([&] {
        EXPECT_TRUE(m_timers->pending().empty());
        EXPECT_TRUE(capture.contains("Ignoring a state update when there is no media"));
        m_timers->advanceSeconds(100);
        EXPECT_TRUE(m_sent.empty());
    });
    run();
}

TEST_F(MediaControllerClientTest, UnsubscribeCancelsTheSendAndRestartsTheIds) {
    subscribe();
    deliver({{"md_update", update}, {"m_state", "playing"}});
    then([&] {
        ASSERT_EQ(5, pendingSeconds());
        m_client.unsubscribe();
        EXPECT_FALSE(m_client.subscribed());
        m_timers->advanceSeconds(60);
        EXPECT_TRUE(m_sent.empty());
    });
    subscribe();
    then([&] {
        m_client.subscribe();  // already subscribed: nothing more
        EXPECT_EQ((std::vector<std::string>{"1", "1"}), m_service.m_ids);
        // The media survived the unsubscribe.
        EXPECT_EQ("Kraftwerk|Tour|264000|0", describe(m_client.media()));
    });
    m_script.pause(50);
    then([&] { EXPECT_EQ(2u, m_service.m_received.size()); });
    run();
}
