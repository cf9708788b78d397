// The push client with the real library stand-in against zeld's push agent, and the pushed content
// reaching the navigator client as "invokeTarget" with a base64 payload.
#include "pavcore/device/PushClient.h"

#include "pavcore/tests/ManualTimers.h"
#include "platform/push/PushScript.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/navigator/NavigatorClient.h"
#include "runtime/navigator/PushMessage.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace pav::test {
namespace {

using pav::testing::Script;

char const* const controlPath = "/pps/services/push/agent";

struct Pushed {
    std::string id;
    std::map<std::string, std::string> headers;
    std::string data;
};

class PushAgentTest : public ::testing::Test {
protected:
    PushAgentTest() {
        // Other tests of this program may have played the agent in process.
        wm::communications::push::pushScript().inProcess = false;
        m_threshold = orv::log::detail::SlogHelper::m_logThreshold;
        orv::log::detail::setThreshold(7);
        m_navigator.registerPush("svc-1", [this](orv::navigator::PushMessage const& message) {
            m_pushed.push_back(
                {message.id, message.headers,
                 std::string(reinterpret_cast<char const*>(message.data), std::size_t(message.dataLength))});
        });
        m_navigator.connect();
    }
    ~PushAgentTest() override { orv::log::detail::setThreshold(m_threshold); }

    // What a test or a shell writes to the agent's control object.
    void control(std::string const& frame) {
        pav::testing::RawPeer writer(controlPath, O_WRONLY);
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.write(frame));
    }
    std::size_t count(std::string const& piece) {
        std::size_t n = 0;
        for (auto const& text : m_capture.texts()) n += text.find(piece) != std::string::npos;
        return n;
    }

    int m_threshold;
    zel::slog::SlogCapture m_capture;
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::shared_ptr<ManualTimers> m_timers = std::make_shared<ManualTimers>(m_loop);
    device::PushClient m_client{m_loop, "app-1", "target.key", "http://ppg.example", {}, m_timers};
    orv::navigator::NavigatorClient m_navigator{m_loop, [](std::string const&) {},
                                                orv::pps::Path("/pps/services/navigator/control")};
    std::vector<Pushed> m_pushed;
};

TEST_F(PushAgentTest, SessionChannelEventsPushedContentAndConnectionLoss) {
    std::string const created = "Successfully created channel with http://ppg.example";
    m_client.connect();
    ASSERT_TRUE(m_client.connected());
    Script script;
    script.waitFor("session then channel", [&] { return count(created) == 1; })
        .step(
            "SIM change and transport ready", [&] { control("msg::simChange\n"); }, [&] { return count(created) == 2; })
        .step(
            "transport ready", [&] { control("msg::transportReady\ndat::1\n"); }, [&] { return count(created) == 3; })
        .step(
            "push",
            [&] {
                control(
                    "msg::push\ndat:json:{\"id\":\"p-7\",\"headers\":{\"X-ORV-PUSH-SERVICE-ID\":\"svc-1\","
                    "\"Content-Type\":\"text/plain\"},\"data\":\"pushed \\\"content\\\"\\nline two\"}\n");
                control(
                    "msg::push\ndat:json:{\"id\":\"p-8\",\"headers\":{\"X-ORV-PUSH-SERVICE-ID\":\"other\"},"
                    "\"data\":\"x\"}\n");
                control(
                    "msg::push\ndat:json:{\"id\":\"p-9\",\"headers\":{\"X-ORV-PUSH-SERVICE-ID\":\"svc-1\"},"
                    "\"data\":\"\"}\n");
            },
            [&] { return m_pushed.size() == 2; })
        .step(
            "connection down", [&] { control("msg::connectionDown\n"); }, [&] { return !m_client.connected(); })
        .step("retry",
              [&] {
                  ASSERT_EQ(1u, m_timers->pending().size());
                  m_timers->advanceSeconds(60);
                  EXPECT_TRUE(m_client.connected());
              })
        .waitFor("a new session and channel", [&] { return count(created) == 4; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_capture.contains("pav::device::PushClient: SIM changed; recreating channel with http://ppg.example"));
    EXPECT_TRUE(m_capture.contains("Push transport is ready: commandType=CreateChannel"));
    ASSERT_EQ(2u, m_pushed.size());
    EXPECT_EQ("p-7", m_pushed[0].id);
    EXPECT_EQ("pushed \"content\"\nline two", m_pushed[0].data);
    EXPECT_EQ("text/plain", m_pushed[0].headers.at("Content-Type"));
    EXPECT_EQ("p-9", m_pushed[1].id);
    EXPECT_EQ("", m_pushed[1].data);
    EXPECT_TRUE(m_capture.contains("Ignoring push message id=p-8 for unregistered serviceId=other"));
    EXPECT_EQ(0u, m_timers->pending().size());
}

}  // namespace
}  // namespace pav::test
