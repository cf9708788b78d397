#include "runtime/device/Notifier.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

using pav::testing::Script;
using pav::testing::ScriptedService;

TEST(NotifierTest, MessagesReachTheNotificationService) {
    pav::testing::WithoutStandIns without("notify");
    pav::testing::ZeldProcess zeld;
    orv::io::AsyncLoop loop;
    ScriptedService service(loop, orv::device::Notifier::path);
    orv::device::Notifier notifier(loop, "sys.pav");
    EXPECT_FALSE(notifier.connected()) << "opens only when asked";
    notifier.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return service.m_clients.size() == 1; })
        .step(
            "messages",
            [&] {
                notifier.notify("chat");
                notifier.notify("chat", "item1", "sys.pav.target", "p\"1", "text/plain");
                notifier.notify("chat", "item2", "t", "p", "pt", std::string("Title"), std::string("Sub"));
                notifier.cancel();
                notifier.deleteAll();
                notifier.deleteItem("item1");
            },
            [&] { return service.m_received.size() == 6; })
        .step(
            "a message from the service", [&] { service.post("bogus", "{}"); },
            [&] { return capture.contains("Ignoring unexpected message type=bogus; ignoring"); });
    ASSERT_EQ("", script.run(loop));
    struct Expected {
        char const* msg;
        char const* dat;
    } const expected[] = {
        {"notify", "{\"appId\":\"sys.pav\",\"type\":\"chat\"}"},
        {"notify",
         "{\"appId\":\"sys.pav\",\"type\":\"chat\",\"itemId\":\"item1\",\"directInvoke\":\"on\",\"target\":"
         "\"sys.pav.target\",\"payload\":\"p\\\"1\",\"payloadType\":\"text/plain\"}"},
        {"notify",
         "{\"appId\":\"sys.pav\",\"type\":\"chat\",\"itemId\":\"item2\",\"directInvoke\":\"on\",\"target\":"
         "\"t\",\"payload\":\"p\",\"payloadType\":\"pt\",\"title\":\"Title\",\"subtitle\":\"Sub\"}"},
        {"cancel", "{\"appId\":\"sys.pav\"}"},
        {"delete", "{\"appId\":\"sys.pav\"}"},
        {"delete", "{\"appId\":\"sys.pav\",\"itemId\":\"item1\"}"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].msg, service.m_received[i].msg);
        EXPECT_EQ("json", service.m_received[i].datEncoding);
        EXPECT_EQ(expected[i].dat, service.m_received[i].dat);
    }
    EXPECT_TRUE(capture.contains("orv::device::Notifier["));
}
