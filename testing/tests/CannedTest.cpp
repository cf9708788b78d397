// The canned server behaviours against a phone: requests sent through its transport socket come
// back answered with the server's response frames.
#include "testing/server/Canned.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/SharedGroupServer.h"
#include "testing/tests/Phone.h"

#include "crypto/encryptedPin.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/Message.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "runtime/pin/Pin.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace im = orv::orv_im;
using pav::testing::Script;
using pav::testing::server::OrvImFrame;
using pav::testing::server::ServerPeer;
using pav::testing::test::DeliveryInfo;
using pav::testing::test::Phone;
using pav::testing::test::SendResult;
namespace canned = pav::testing::server::canned;

namespace {

std::string const pin = "2A0000C3";

// A message's body as a phone sends it.
std::string body(im::MessageTle const& message) {
    std::string out;
    message.serialize(out);
    return out;
}

// The backup's group "Team" (id "g1") naming the one member's registration.
std::unique_ptr<im::SharedGroup> group(std::int64_t member) {
    std::vector<std::unique_ptr<im::SharedGroupMembership>> members;
    members.push_back(std::make_unique<im::SharedGroupMembership>(member));
    return std::make_unique<im::SharedGroup>("g1", std::move(members), std::string("Team"));
}

class CannedTest : public ::testing::Test {
protected:
    CannedTest() : m_peer(m_loop), m_phone(m_loop, pin) {}

    // Sends each request to the server and waits for the given number of frames back.
    std::vector<OrvImFrame> exchange(std::vector<std::string> const& requests, std::size_t answers) {
        std::string failed =
            Script()
                .step(
                    "open", [&] { ASSERT_TRUE(m_phone.open()); }, [&] { return m_peer.connected(pin); })
                .step(
                    "requests",
                    [&] {
                        for (std::size_t i = 0; i < requests.size(); ++i)
                            EXPECT_EQ(SendResult::Ok, m_phone.send("", std::uint32_t(i + 1), requests[i]));
                    },
                    [&] { return m_phone.inbound.size() == answers && m_phone.reports.size() == requests.size(); })
                .pause(20)
                .run(m_loop);
        EXPECT_EQ("", failed);
        EXPECT_EQ(answers, m_phone.inbound.size());
        for (auto const& report : m_phone.reports) EXPECT_EQ(DeliveryInfo::Delivered, report.type);
        std::vector<OrvImFrame> frames;
        for (auto const& in : m_phone.inbound) {
            frames.push_back(OrvImFrame::decode(in.payload));
            EXPECT_TRUE(frames.back().valid) << frames.back().error;
            EXPECT_EQ("srv", in.from.addr);
        }
        return frames;
    }

    template <class Message>
    static Message read(OrvImFrame const& frame) {
        EXPECT_EQ(Message::st_typeCode, frame.messageType);
        char const* position = frame.body.data();
        return Message(position, position + frame.body.size());
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;
    Phone m_phone;
};

}  // namespace

TEST_F(CannedTest, RegistrationAndEmailAuthentication) {
    canned::registration(m_peer, 4242);
    canned::emailAuthentication(m_peer, 4242);
    auto frames = exchange({canned::frameOf(im::NewRegistrationRequest(im::ClientVersion::Version7_0, "pin", "Ann", 3,
                                                                       "310260", "secret", 17)),
                            canned::frameOf(im::EmailAuthenticationRequest(im::EmailAuthenticationAction::CheckPresence,
                                                                           "pin", "mail", 18))},
                           2);
    ASSERT_EQ(2u, frames.size());
    auto const registration = read<im::RegistrationResponse>(frames[0]);
    EXPECT_EQ(im::ResultCode::Ok, registration.resultCode());
    EXPECT_EQ(17u, registration.requestId());
    EXPECT_EQ(4242, *registration.registrationId());
    auto const authentication = read<im::EmailAuthenticationResponse>(frames[1]);
    EXPECT_EQ(im::EmailAuthenticationAction::CheckPresence, authentication.action());
    EXPECT_EQ("mail", authentication.encryptedEmailAddress());
    EXPECT_EQ(18u, authentication.requestId());

    auto const requests = m_peer.journal().orvIm(im::NewRegistrationRequest::st_typeCode);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(pin, requests[0].pin);
}

TEST_F(CannedTest, AnIdentityAccountWithoutDataGetsNoRegistration) {
    canned::freshWmidAccounts(m_peer);
    auto frames = exchange({canned::frameOf(im::WmidAuthenticationRequest("pin", "eco", "token", 19))}, 1);
    ASSERT_EQ(1u, frames.size());
    auto const answer = read<im::WmidAuthenticationResponse>(frames[0]);
    EXPECT_EQ(im::ResultCode::Ok, answer.resultCode());
    EXPECT_EQ(19u, answer.requestId());
    EXPECT_EQ("eco", *answer.encryptedEcoId());
    EXPECT_FALSE(answer.registrationId());
    EXPECT_FALSE(answer.encryptedRegistrationKey());
    EXPECT_TRUE(answer.encryptedPins().empty());
}

TEST_F(CannedTest, ContactListInPartsThenUpToDate) {
    canned::contactList(m_peer, 3, 2, [](std::size_t part) {
        std::vector<std::unique_ptr<im::Category>> categories;
        categories.push_back(std::make_unique<im::Category>(std::uint32_t(part + 1), "part" + std::to_string(part),
                                                            im::CategoryType::Personal,
                                                            std::vector<std::unique_ptr<im::Contact>>()));
        return categories;
    });
    auto request = [](std::uint32_t requestId, std::uint32_t version) {
        return canned::frameOf(im::ContactListUpdateRequest(im::ContactListUpdateRequestType::GetContactList, requestId,
                                                            boost::none, boost::none, version));
    };
    auto frames = exchange({request(5, 1), request(6, 3)}, 3);
    ASSERT_EQ(3u, frames.size());
    for (std::uint32_t part = 0; part < 2; ++part) {
        SCOPED_TRACE(part);
        auto const update = read<im::ContactListUpdate>(frames[part]);
        EXPECT_EQ(5u, update.requestId());
        EXPECT_EQ(part + 1, *update.serialId());
        EXPECT_EQ(2u, *update.serialTotal());
        EXPECT_EQ(3u, *update.lastModifiedVersion());
        ASSERT_EQ(1u, update.categories().size());
        EXPECT_EQ("part" + std::to_string(part), update.categories()[0]->name());
    }
    auto const current = read<im::ContactListUpdate>(frames[2]);
    EXPECT_EQ(6u, current.requestId());
    EXPECT_TRUE(current.categories().empty());
    EXPECT_FALSE(current.serialTotal());
}

TEST_F(CannedTest, SharedGroupBackupMembershipAndRecoveryWithoutCandidates) {
    pav::testing::server::SharedGroupServer server;
    canned::sharedGroups(m_peer, server);
    std::vector<std::unique_ptr<im::SharedGroup>> asked;
    asked.push_back(group(33));
    // The phone backs the group up, finds it in its list, and asks for its recovery: no other
    // member's phone can re-admit it.
    auto frames = exchange({canned::frameOf(im::SharedGroupUpdateRequest(33, "k", 1, group(33), 5)),
                            canned::frameOf(im::SharedGroupMembershipRequest(33, "k", 6)),
                            canned::frameOf(im::SharedGroupRecoveryRequest(33, "k", std::move(asked), 7))},
                           3);
    ASSERT_EQ(3u, frames.size());
    auto const update = read<im::SharedGroupUpdateResponse>(frames[0]);
    EXPECT_EQ(0u, update.resultCode());
    EXPECT_EQ(1u, update.action());
    EXPECT_EQ(5, *update.requestId());
    auto const membership = read<im::SharedGroupMembershipResponse>(frames[1]);
    ASSERT_EQ(1u, membership.groups().size());
    EXPECT_EQ("g1", membership.groups()[0]->groupId());
    EXPECT_EQ("Team", membership.groups()[0]->displayName().value_or(""));
    EXPECT_EQ(6, *membership.requestId());
    auto const recovery = read<im::SharedGroupRecoveryResponse>(frames[2]);
    EXPECT_EQ(3u, recovery.resultCode());
    EXPECT_EQ("g1", recovery.group()->groupId());
    EXPECT_EQ(7, *recovery.requestId());
    EXPECT_EQ(std::vector<std::string>{"g1"}, server.groupsOf(33));
}

// A recovery asks a member phone that is online; with the others' phones all offline it fails at
// once as FailedCandidatesOffline (2), which the restoring phone retries, rather than waiting.
TEST(SharedGroupServerTest, RecoveryAsksAMemberPhoneThatIsOnline) {
    struct Case {
        std::vector<std::string> online;
        std::string asked;  // empty: the answer goes to the restorer
        std::uint32_t result;
    } const cases[] = {{{"0a0a0a0a", "0b0b0b0b"}, "0b0b0b0b", 0}, {{"0a0a0a0a"}, "0a0a0a0a", 0}, {{"0d0d0d0d"}, "", 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.asked);
        pav::testing::server::SharedGroupServer server;
        server.m_online = [&c](std::string const& pin) {
            return std::find(c.online.begin(), c.online.end(), pin) != c.online.end();
        };
        server.receive("0a0a0a0a", body(im::SharedGroupUpdateRequest(11, "k", 1, group(11), 1)), {});
        server.receive("0b0b0b0b", body(im::SharedGroupUpdateRequest(22, "k", 2, group(22), 2)), {});
        server.receive("0c0c0c0c", body(im::SharedGroupUpdateRequest(33, "k", 2, group(33), 3)), {});
        std::vector<std::unique_ptr<im::SharedGroup>> asked;
        asked.push_back(group(33));
        auto const out =
            server.receive("0d0d0d0d", body(im::SharedGroupRecoveryRequest(33, "k", std::move(asked), 4)), {});
        ASSERT_EQ(1u, out.size());
        if (!c.asked.empty()) {
            EXPECT_EQ(c.asked, out[0].to);
            EXPECT_TRUE(dynamic_cast<im::SharedGroupPinUpdateRequest const*>(out[0].message.get()));
            continue;
        }
        EXPECT_EQ("0d0d0d0d", out[0].to);
        auto const* const response = dynamic_cast<im::SharedGroupRecoveryResponse const*>(out[0].message.get());
        ASSERT_TRUE(response);
        EXPECT_EQ(c.result, response->resultCode());
    }
}

// The member phone's PIN update carries the restorer's new PIN encrypted under the key the server
// shares with that phone, as the messaging core receives it; without a key it goes in clear.
TEST(SharedGroupServerTest, PinUpdateCarriesTheNewPinEncryptedUnderTheMemberPhonesKey) {
    std::string const key(32, '\x5a');
    for (bool const withKey : {true, false}) {
        SCOPED_TRACE(withKey);
        pav::testing::server::SharedGroupServer server;
        if (withKey) server.m_keyOf = [&](std::string const& to) { return to == "0a0a0a0a" ? key : std::string(); };
        server.receive("0a0a0a0a", body(im::SharedGroupUpdateRequest(11, "k", 1, group(11), 1)), {});
        server.receive("0c0c0c0c", body(im::SharedGroupUpdateRequest(33, "k", 2, group(33), 2)), {});
        std::vector<std::unique_ptr<im::SharedGroup>> asked;
        asked.push_back(group(33));
        auto const out =
            server.receive("0d0d0d0d", body(im::SharedGroupRecoveryRequest(33, "k", std::move(asked), 3)), {});
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ("0a0a0a0a", out[0].to);
        auto const* const update = dynamic_cast<im::SharedGroupPinUpdateRequest const*>(out[0].message.get());
        ASSERT_TRUE(update);
        std::string const carried(update->encryptedNewDevicePIN());
        if (withKey) {
            EXPECT_NE("0d0d0d0d", carried);
            EXPECT_EQ("0d0d0d0d", pav::crypto::decryptPin(key, carried).text());
        } else {
            EXPECT_EQ("0d0d0d0d", carried);
        }
    }
}
