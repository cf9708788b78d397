// The groups service's requests to the server go through the messaging core's "proxy" object.
// One of them is on its way when the phone's zeld is killed: the core's status or the server's
// answer goes with the daemon. Once the daemon is back and the core's object with it, the request
// goes again, not at the queue's retry hours later (or never, without a status). The test plays
// the core.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ProxyPeer.h"
#include "testing/phone/Phone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

using pav::testing::phone::Phone;
using pav::testing::phone::Service;

struct Lost {
    char const* name;
    // The core's status for the request; none: it went with the daemon too.
    char const* status;
};

class ProxyReturnProcessTest : public ::testing::TestWithParam<Lost> {};

TEST_P(ProxyReturnProcessTest, ARequestOnItsWayWhenZeldDiesGoesAgainOnceTheCoreIsBack) {
    Phone phone("0a0b0c73");
    ASSERT_TRUE(phone.writeProfile(
        "registrationId::73\nencryptedRegistrationKey::key-73\nsetupState::Success\ndisplayName::Alice\n"));
    orv::io::AsyncLoop loop;
    std::unique_ptr<pav::testing::ProxyPeer> const core = phone.proxyPeer(loop);
    std::vector<std::string> requests;
    // No answer of the server ever comes.
    core->m_outbound = [&](pav::testing::ProxyPeer::Received const& received) {
        requests.push_back(received.payload);
        return std::string(GetParam().status);
    };
    phone.start(Service::Groups, {"--logThreshold=5"});
    std::string first;
    std::size_t before = 0;
    pav::testing::Script script;
    script
        .waitFor("the groups service asks the server through the core", [&] { return !requests.empty(); })
        // What else went with the first is on its way too.
        .pause(500)
        .step("zeld killed and started again", [&] {
            first = requests.front();
            before = std::count(requests.begin(), requests.end(), first);
            phone.killZeld();
            phone.startZeld();
        });
    script.waitFor("the request goes again",
                   [&] { return std::size_t(std::count(requests.begin(), requests.end(), first)) > before; });
    std::string const stuck = script.run(loop, 60000);
    std::string const log = phone.log(Service::Groups);
    EXPECT_EQ("", stuck) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    EXPECT_EQ(0, phone.stop(Service::Groups)) << phone.output(Service::Groups);
}

INSTANTIATE_TEST_SUITE_P(Answers, ProxyReturnProcessTest,
                         ::testing::Values(Lost{"TheServersAnswerLost", "Sent"}, Lost{"TheCoresStatusLost", ""}),
                         [](::testing::TestParamInfo<Lost> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
