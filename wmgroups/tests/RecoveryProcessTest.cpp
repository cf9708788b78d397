// The recovery wired in the running service: a zeld with a wmgroups process whose profile reports a
// finished setup, the test playing the messaging core on the proxy link and, behind it, the
// shared-group server. The restoring phone asks for its backed-up groups, shows the missing one in
// "groupRestoreStatus", and retries it from the UI after the server found no member phone online.
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ProxyPeer.h"
#include "testing/phone/Phone.h"
#include "testing/server/SharedGroupServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace tuq::test {
namespace {

namespace im = orv::orv_im;
using pav::testing::phone::Phone;
using pav::testing::phone::Service;

std::string const st_pin = "0c0c0c0c";

std::string serialized(im::MessageTle const& message) {
    std::string out;
    message.serialize(out);
    return out;
}

unsigned typeOf(std::string const& payload) {
    char const* position = payload.data();
    return orv::bits::TleReader(position, position + payload.size()).type;
}

TEST(RecoveryProcessTest, MissingGroupIsListedFailsWithMembersOfflineAndIsRetriedFromTheUi) {
    Phone phone(st_pin);
    ASSERT_TRUE(phone.writeProfile(
        "registrationId::33\nencryptedRegistrationKey::key-33\nsetupState::Success\ndisplayName::Carl\n"));

    // The server knows group "Lost" with this user and another member, whose phone is not online.
    pav::testing::server::SharedGroupServer server;
    auto const backup = [&](std::string const& pin, std::int64_t registrationId, std::uint32_t action) {
        std::vector<std::unique_ptr<im::SharedGroupMembership>> members;
        members.push_back(std::make_unique<im::SharedGroupMembership>(registrationId));
        server.receive(pin,
                       serialized(im::SharedGroupUpdateRequest(
                           registrationId, "k", action,
                           std::make_unique<im::SharedGroup>("g-lost", std::move(members), std::string("Lost")))),
                       {});
    };
    backup("0a0a0a0a", 11, 1);
    backup("0d0d0d0d", 33, 2);

    orv::io::AsyncLoop loop;
    std::unique_ptr<pav::testing::ProxyPeer> const core = phone.proxyPeer(loop);
    std::vector<unsigned> asked;
    std::deque<std::string> answers;
    core->m_outbound = [&](pav::testing::ProxyPeer::Received const& received) {
        asked.push_back(typeOf(received.payload));
        for (auto const& out : server.receive(st_pin, received.payload, {}))
            if (out.to == st_pin) answers.push_back(serialized(*out.message));
        return std::string("MessageOutstanding");
    };
    auto const deliverAnswers = [&] {
        while (!answers.empty()) {
            core->inbound("ORV_IM", nullptr, answers.front());
            answers.pop_front();
        }
    };

    phone.start(Service::Groups, {"--logThreshold=5"});
    pav::testing::phone::UiClient& ui = phone.ui(Service::Groups);
    std::string const failed =
        pav::testing::Script()
            .waitFor("asked for the backed-up groups, then for the recovery",
                     [&] {
                         deliverAnswers();
                         return std::count(asked.begin(), asked.end(), im::SharedGroupRecoveryRequest::st_typeCode) ==
                                1;
                     })
            .waitFor("the UI link", [&] { return ui.open(); })
            .step(
                "the restore is listed",
                [&] { ASSERT_TRUE(ui.request(R"({"requestListAll":{"type":"groupRestoreStatus","cookie":"r"}})")); },
                [&] {
                    return ui.replied({"listChunk", "g-lost", "SharedGroupRecoveryRequestSent", "Lost"});
                })
            .step(
                "no member phone online",
                [&] {
                    core->inbound("ORV_IM", nullptr,
                                  serialized(im::SharedGroupRecoveryResponse(
                                      2u,
                                      std::make_unique<im::SharedGroup>(
                                          "g-lost", std::vector<std::unique_ptr<im::SharedGroupMembership>>()),
                                      boost::none, boost::none)));
                },
                [&] {
                    return ui.replied({"listChange", "g-lost", "RecoveryFailedSuggestManualRetry"});
                })
            .step(
                "retried from the UI",
                [&] { ASSERT_TRUE(ui.request(R"({"groupRestoreManualRetry":{"restoreStatusId":"g-lost"}})")); },
                [&] {
                    return std::count(asked.begin(), asked.end(), im::SharedGroupRecoveryRequest::st_typeCode) == 2 &&
                           ui.replied({"listChange", "g-lost", "\"SharedGroupRecoveryRequestSent\""});
                })
            .run(loop, 60000);
    EXPECT_EQ(0, phone.stop(Service::Groups)) << phone.output(Service::Groups);
    ASSERT_EQ("", failed) << phone.log(Service::Groups).substr(0, 20000);
    // The registration key never reaches the log.
    EXPECT_EQ(std::string::npos, phone.log(Service::Groups).find("key-33"));
}

}  // namespace
}  // namespace tuq::test
