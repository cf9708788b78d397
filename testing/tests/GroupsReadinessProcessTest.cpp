// The kit's client of a groups service waits for the service to say it is ready, as pav does: a
// request the service would drop before then (the core not set up yet) waits in the client and is
// carried out once the service says "serviceReady", never dropped. The test plays the core.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"

#include <gtest/gtest.h>

#include <string>

namespace pav::testing::phone {
namespace {

TEST(GroupsReadinessProcessTest, ARequestWrittenBeforeTheServiceIsReadyIsCarriedOutOnceItIs) {
    orv::io::AsyncLoop loop;
    Phone phone("0a0b0c74");
    // Registered, but the core's set-up has not reached "Success" yet.
    ASSERT_TRUE(phone.writeProfile("registrationId::74\nencryptedRegistrationKey::key-74\ndisplayName::Ann\n"));
    phone.start(Service::Groups, {"--logThreshold=5"});
    UiClient& ui = phone.ui(Service::Groups);
    std::string const notReady = R"({"name":"serviceReady","value":{"uri":false}})";
    pav::testing::Script script;
    script
        .waitFor("the service runs, its registration read and its UI served",
                 [&] { return phone.logged(Service::Groups, "registrationId changed to 74") && ui.open(); })
        .step(
            "the UI creates a group while the service says it is not ready",
            [&] {
                ASSERT_TRUE(ui.request(request("groupCreateNew", {{"name", "Early"}, {"cookie", "e1"}})));
                ASSERT_TRUE(ui.request(request("groupCreateNew", {{"name", "Later"}, {"cookie", "e2"}})));
                // Taken at once: its answer comes after whatever reached the service before it.
                ASSERT_TRUE(
                    ui.request(R"({"requestListElements":{"type":"global","elements":[{"name":"serviceReady"}]}})"));
            },
            [&] { return ui.saw(notReady); })
        .step(
            "the core's set-up succeeds: the service says so, and carries out both, in order",
            [&] {
                EXPECT_EQ(0u, ui.count(R"("listAdd":{"type":"group")"));
                EXPECT_EQ(2u, ui.waiting());
                ASSERT_TRUE(phone.writeProfile("setupState::Success\n"));
            },
            [&] { return ui.count(R"("listAdd":{"type":"group")") == 2; });
    std::string const stuck = script.run(loop, 120000);
    std::string const log = phone.log(Service::Groups);
    EXPECT_EQ("", stuck) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    EXPECT_EQ(std::string::npos, log.find("Service is not yet ready to accept messages"));
    std::string added;
    for (std::string const& reply : ui.replies())
        if (reply.find(R"("listAdd":{"type":"group")") != std::string::npos) added += reply;
    EXPECT_TRUE(inOrder(added, {R"("cookie":"e1")", R"("cookie":"e2")"})) << added;
    EXPECT_EQ(0u, ui.waiting());
    EXPECT_EQ(0, phone.stop(Service::Groups)) << phone.output(Service::Groups);
}

}  // namespace
}  // namespace pav::testing::phone
