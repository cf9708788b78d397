// Invitation notifications as the notification service receives them (the test plays the service).
#include "pavcore/device/Notifier.h"

#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using pav::testing::Script;
using pav::testing::ScriptedService;

class NotifierTest : public StoreFixture {
protected:
    data::Invitation invitation(std::string const& displayName) {
        static int next = 0;
        return data::Invitation::createInboundPin(database(), orv::pin::Pin("1a2b3c" + std::to_string(10 + ++next)), 9,
                                                  "hi", displayName, boost::none, boost::none, "", "",
                                                  data::Invitation::Method::Pin, data::Invitation::Status::New);
    }
    // Runs the calls against a service played by the test; the messages it received.
    std::vector<ScriptedService::Received> exchange(std::function<void(core::SystemNotifier&)> const& calls,
                                                    std::size_t expected) {
        orv::io::AsyncLoop loop;
        ScriptedService service(loop, orv::device::Notifier::path);
        device::Notifier notifier(loop, "sys.pav");
        EXPECT_TRUE(notifier.connect());
        Script script;
        script.waitFor("join", [&] { return service.m_clients.size() == 1; })
            .step(
                "calls", [&] { calls(notifier); }, [&] { return service.m_received.size() == expected; });
        EXPECT_EQ("", script.run(loop));
        return service.m_received;
    }
    pav::testing::WithoutStandIns m_without{"notify"};
    pav::testing::ZeldProcess m_zeld;
};

TEST_F(NotifierTest, PostsAndWithdrawsAnInvitation) {
    data::Invitation named = invitation("Ann \"A\" \\");
    named.id = 7;
    data::Invitation negative = invitation("");
    negative.id = -5;
    negative.pin = boost::none;
    auto received = exchange(
        [&](core::SystemNotifier& n) {
            n.notifyInvitation(named);
            n.notifyInvitation(negative);
            n.removeInvitationNotification(-5);
            n.removeInvitationNotification(123);  // never notified: still written
            n.clearNotifications();
        },
        5);
    ASSERT_EQ(5u, received.size());
    std::pair<char const*, char const*> const expected[] = {
        {"notify",
         "{\"appId\":\"sys.pav\",\"type\":\"chatinvite\",\"itemId\":\"invite:7\",\"directInvoke\":\"on\","
         "\"target\":\"sys.pav.acceptinvitehandler\",\"payload\":\"cGF2LWludml0ZTovL3Bhdj9pbnZpdGVJRD03\","
         "\"payloadType\":\"vnd.wm.pav/invite\",\"title\":\"PAV Invitation\",\"subtitle\":\"Ann \\\"A\\\" \\\\\"}"},
        {"notify",
         "{\"appId\":\"sys.pav\",\"type\":\"chatinvite\",\"itemId\":\"invite:-5\",\"directInvoke\":\"on\","
         "\"target\":\"sys.pav.acceptinvitehandler\",\"payload\":\"cGF2LWludml0ZTovL3Bhdj9pbnZpdGVJRD0tNQ==\","
         "\"payloadType\":\"vnd.wm.pav/invite\",\"title\":\"PAV Invitation\",\"subtitle\":\"\"}"},
        {"delete", "{\"appId\":\"sys.pav\",\"itemId\":\"invite:-5\"}"},
        {"delete", "{\"appId\":\"sys.pav\",\"itemId\":\"invite:123\"}"},
        {"cancel", "{\"appId\":\"sys.pav\"}"},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].first, received[i].msg);
        EXPECT_EQ("json", received[i].datEncoding);
        EXPECT_EQ(expected[i].second, received[i].dat);
        EXPECT_EQ("", received[i].id);
    }
}

TEST_F(NotifierTest, CallsBeforeTheObjectOpensAreLostQuietly) {
    orv::io::AsyncLoop loop;
    device::Notifier notifier(loop, "sys.pav");
    data::Invitation one = invitation("x");
    notifier.notifyInvitation(one);
    notifier.removeInvitationNotification(one.id);
    notifier.clearNotifications();
}

}  // namespace
}  // namespace pav::test
