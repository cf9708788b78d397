// The send side of the server link and its requests: gates, addressing and key ids, outstanding
// requests and their responses, delivery reports, the server reset and the service probe.
#include "pavcore/core/core/orvImTypeName.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/qmt/KeyId.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/ActionId.h"
#include "protocol/orv_im/ClientStatus.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using core::QmtVazozizur;
using orv::qmt::DeliveryInfo;
using SendResult = QmtVazozizur::SendResult;

std::string const contactPin = "0000c0c0";

im::TextMessage textMessage() { return im::TextMessage(3, "hello", "Ann"); }
im::UserProfileRequest profileRequest(std::uint32_t requestId) {
    return im::UserProfileRequest(1, "key", 0, im::ActionId::Get, requestId, 5);
}
im::Address to(std::string const& pin) { return im::Address(orv::pin::Pin(pin)); }

class ServerLinkSendTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        m_profile->devicePinRegistered = true;
    }

    // The server's answer, straight into the receive entry.
    orv::qmt::ReceiveResult::type answer(im::MessageTle const& response, std::string const& from = "srv") {
        m_frame.clear();
        im::Serializer(0, boost::none).serialize(response, m_frame, false);
        orv::qmt::MessageIn message;
        message.data = m_frame.data();
        message.size = static_cast<std::uint32_t>(m_frame.size());
        message.from = orv::qmt::Endpoint(from, "");
        return m_link->receive(message, "ORV_IM");
    }
    DeliveryInfo report(std::uint32_t id, DeliveryInfo::Type type, DeliveryInfo::Code code) {
        DeliveryInfo info;
        info.messageId = id;
        info.type = type;
        info.code = code;
        return info;
    }
    std::vector<std::string> outstanding() {
        std::vector<std::string> types;
        for (auto const& request : m_link->outstandingRequests())
            types.push_back(core::orvImTypeName(request.type) + ":" + std::to_string(request.requestId));
        return types;
    }

    std::string m_frame;
    zel::slog::SlogCapture m_log;
};

TEST_F(ServerLinkSendTest, serverSendsWaitForRegistrationUnlessForced) {
    m_profile->devicePinRegistered = false;
    im::ClientStatus const status(std::vector<std::unique_ptr<im::PluginInfo>>{});
    auto const refused = m_link->sendToServer(status, true, {}, false);
    EXPECT_EQ(SendResult::NotRegistered, refused.first);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_log.contains("Sending ORV_IM"));

    auto const forced = m_link->sendToServer(status, true, {}, true);
    EXPECT_EQ(SendResult::Sent, forced.first);
    EXPECT_NE(refused.second, forced.second);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(forced.second, m_sent[0].out.id);
    EXPECT_EQ(serverGuid, m_sent[0].out.addr);
    EXPECT_TRUE(m_sent[0].out.pins.empty());
    EXPECT_EQ(std::string(qmt::KeyId::server), *m_sent[0].out.keyId);
    EXPECT_EQ(orv::qmt::Flags::DeliveryInfo, m_sent[0].out.flags);
    // Peer traffic is end to end: no registration gate.
    m_profile->devicePinRegistered = false;
    EXPECT_EQ(SendResult::Sent, m_link->sendToContacts(textMessage(), {to(contactPin)}, false, true, {}).first);
}

TEST_F(ServerLinkSendTest, adminBlockLetsOnlyTheWaysOutPass) {
    m_profile->isBlocked = true;
    im::ClientStatus const status(std::vector<std::unique_ptr<im::PluginInfo>>{});
    auto const allowed = m_link->sendToServer(status, true, {}, false);
    auto const dropped = m_link->sendToContacts(textMessage(), {to(contactPin)}, false, true, {});
    EXPECT_EQ(SendResult::Sent, allowed.first);
    EXPECT_EQ(SendResult::PermanentFailure, dropped.first);
    EXPECT_NE(allowed.second, dropped.second);
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_TRUE(m_log.contains("Admin blocked but allowing ClientStatus"));
    EXPECT_TRUE(m_log.contains("Admin blocked; dropping outbound TextMessage as orv::qmt::MessageOut["));
}

TEST_F(ServerLinkSendTest, rateLimiterResultsAndAddressing) {
    struct Case {
        orv::qmt::RateLimiter::SendResult::type limiter;
        SendResult::type result;
    } const cases[] = {
        {orv::qmt::RateLimiter::SendResult::Sent, SendResult::Sent},
        {orv::qmt::RateLimiter::SendResult::Queued, SendResult::Queued},
        {orv::qmt::RateLimiter::SendResult::QueueFull, SendResult::QueueFull},
        {orv::qmt::RateLimiter::SendResult::PermanentFailure, SendResult::PermanentFailure},
    };
    for (auto const& c : cases) {
        m_sendResult = c.limiter;
        EXPECT_EQ(c.result, m_link->sendToContacts(textMessage(), {to(contactPin)}, false, true, {}).first);
    }
    auto const& sent = m_sent.back();
    EXPECT_EQ(serverGuid, sent.out.addr);
    EXPECT_EQ(std::vector<std::string>{contactPin}, sent.out.pins);
    EXPECT_EQ(std::string(qmt::KeyId::ep2p), *sent.out.keyId);
    EXPECT_EQ(orv::qmt::Flags::Multicast | orv::qmt::Flags::DeliveryInfo, sent.out.flags);
    EXPECT_TRUE(sent.allowQueue);
    im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
    ASSERT_TRUE(frame.destinationAddresses());
    EXPECT_EQ(contactPin, frame.destinationAddresses()->front().text());
    EXPECT_TRUE(frame.packetInfo());

    // Without an acknowledgement wanted: no report, no queueing.
    m_link->sendToContacts(textMessage(), {to(contactPin)}, false, false, {});
    EXPECT_EQ(orv::qmt::Flags::Multicast, m_sent.back().out.flags);
    EXPECT_FALSE(m_sent.back().allowQueue);
}

TEST_F(ServerLinkSendTest, blockedContactsGetOnlyVerifications) {
    addContact(addUser("11", {contactPin.c_str()}));
    exec("update Contacts set IsOutgoingTrafficBlocked = 1");
    buildLink();
    m_profile->devicePinRegistered = true;
    EXPECT_EQ(SendResult::PermanentFailure,
              m_link->sendToContacts(textMessage(), {to(contactPin)}, false, true, {}).first);
    EXPECT_TRUE(m_log.contains("Blocking outgoing TextMessage for contact " + contactPin));
    EXPECT_TRUE(m_sent.empty());
    im::ContactVerification const verification(1);
    EXPECT_EQ(SendResult::Sent, m_link->sendToContact(verification, to(contactPin), false, true, {}).first);
    // A user who is no contact is not blocked.
    EXPECT_EQ(SendResult::Sent, m_link->sendToContacts(textMessage(), {to("0000f0f0")}, false, true, {}).first);
}

TEST_F(ServerLinkSendTest, ownOtherDevicesGetACopy) {
    addPin(0, "0a0b0c01");
    addPin(0, "0a0b0c02");
    buildLink();
    m_profile->devicePinRegistered = true;
    m_link->sendToContacts(textMessage(), {to(contactPin)}, true, true, {});
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ((std::vector<std::string>{"0000c0c0", "0a0b0c01", "0a0b0c02"}), m_sent[0].out.pins);
}

TEST_F(ServerLinkSendTest, addressedAndProxiedSends) {
    auto const addressed = m_link->sendAddressed(textMessage(), to(contactPin),
                                                 im::ChannelAddress::fromExternalChannelId("chan"), true, {});
    EXPECT_EQ(SendResult::Sent, addressed.first);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(serverGuid, m_sent[0].out.addr);
    EXPECT_TRUE(m_sent[0].out.pins.empty());
    EXPECT_EQ(std::string(qmt::KeyId::server), *m_sent[0].out.keyId);
    im::Deserializer const frame(m_sent[0].frame.data(), m_sent[0].frame.data() + m_sent[0].frame.size());
    ASSERT_TRUE(frame.destinationChannel());
    EXPECT_EQ("chan", frame.destinationChannel()->text());

    std::string const tle = "\x65\x02xy";
    EXPECT_EQ(SendResult::Sent, m_link->sendProxied({}, tle.data(), tle.size()).first);
    EXPECT_EQ(serverGuid, m_sent.back().out.addr);
    EXPECT_EQ(std::string(qmt::KeyId::server), *m_sent.back().out.keyId);
    EXPECT_EQ(std::string("\x10") + tle, m_sent.back().frame);
    EXPECT_EQ(SendResult::Sent, m_link->sendProxied({contactPin}, tle.data(), tle.size()).first);
    EXPECT_EQ(std::string(qmt::KeyId::ep2p), *m_sent.back().out.keyId);
    EXPECT_EQ(std::vector<std::string>{contactPin}, m_sent.back().out.pins);
    EXPECT_EQ(0u, m_sent.back().frame.find(std::string("\x10") + tle));
    EXPECT_GT(m_sent.back().frame.size(), tle.size() + 1);  // with its PacketInfo
    EXPECT_EQ(SendResult::PermanentFailure, m_link->sendProxied({}, tle.data(), 0).first);
    EXPECT_EQ(3u, m_sent.size());
}

TEST_F(ServerLinkSendTest, adminBlockCommands) {
    struct Case {
        bool blocked;
        std::uint32_t command;
        int result;
        boost::optional<bool> newState;
        char const* logged;
    } const cases[] = {
        {false, 1, 0, true, "Blocking ourselves on PAV Server request via Control with pcid=7 appInstId=0x1f"},
        {true, 1, 0, boost::none, "remain blocked via Control with pcid=7 appInstId=0x1f"},
        {true, 2, 0, false, "Unblocking ourselves on PAV Server request via Control"},
        {false, 2, 0, boost::none, "already not blocked"},
        {false, 9, 2, boost::none, "Failing unknown command=9 from PAV Server via Control with pcid=7"},
    };
    for (auto const& c : cases) {
        m_profile->isBlocked = c.blocked;
        boost::optional<bool> newState;
        EXPECT_EQ(c.result, pav::core::QmtVazozizurTestPeer(*m_link).handleAdminBlockCommand("Control", 7, 31,
                                                                                             c.command, newState));
        EXPECT_EQ(c.newState, newState) << c.command;
        EXPECT_TRUE(m_log.contains(c.logged)) << c.logged;
    }
}

TEST_F(ServerLinkSendTest, oneRequestOfATypeUntilItsResponseArrives) {
    EXPECT_EQ(SendResult::Sent, m_link->sendServerRequest(profileRequest(41), false).first);
    EXPECT_EQ(SendResult::MessageOutstanding, m_link->sendServerRequest(profileRequest(42), false).first);
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_TRUE(m_log.contains("Could not send UserProfileResponse result=MessageOutstanding; will retry later"));

    im::UserProfileResponse const wrong(im::ResultCode::Ok, 0, im::ActionId::Get, 40);
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, answer(wrong));
    EXPECT_TRUE(m_log.contains("Received UserProfileResponse with unrecognized requestId=40 from srv; ignoring"));
    EXPECT_EQ(std::vector<std::string>{"UserProfileResponse:41"}, outstanding());

    // A PIN can't answer for the server.
    im::UserProfileResponse const right(im::ResultCode::Ok, 0, im::ActionId::Get, 41);
    answer(right, contactPin);
    EXPECT_EQ(std::vector<std::string>{"UserProfileResponse:41"}, outstanding());
    answer(right);
    EXPECT_TRUE(outstanding().empty());
    EXPECT_EQ(SendResult::Sent, m_link->sendServerRequest(profileRequest(43), false).first);
}

TEST_F(ServerLinkSendTest, queuedRequestsWaitForTheRateLimiter) {
    m_sendResult = orv::qmt::RateLimiter::SendResult::Queued;
    ASSERT_TRUE(data::ContactListRequest::addVersion(database()));
    auto const row = data::ContactListRequest::loadFirstUnsent(database());
    ASSERT_TRUE(row);
    im::ContactListUpdateRequest const request(im::ContactListUpdateRequestType::GetContactListVersion, 77);
    EXPECT_TRUE(m_link->sendContactListRequest(request, row->id, 77));
    EXPECT_EQ(77, *data::ContactListRequest::loadFirst(database())->requestId);
    m_now += 100000;
    m_link->clearOutstandingRequests(true);
    EXPECT_EQ(1u, outstanding().size());
    // Dropped by the rate limiter: forgotten, and the row is sent again later.
    m_sent.back().dequeue(m_sent.back().out, orv::qmt::RateLimiter::DequeueReason::PermanentFailure);
    EXPECT_TRUE(outstanding().empty());
    EXPECT_FALSE(data::ContactListRequest::loadFirst(database()));
}

TEST_F(ServerLinkSendTest, oldRequestsAreClearedForRetry) {
    m_link->sendServerRequest(profileRequest(1), false);
    m_now += 299;
    m_link->clearOutstandingRequests(false);
    EXPECT_EQ(1u, outstanding().size());
    m_now += 1;
    m_link->clearOutstandingRequests(false);
    EXPECT_TRUE(outstanding().empty());
    EXPECT_TRUE(m_log.contains("Cleared UserProfileResponse that was sent 300 sec ago, so it can be retried"));
    // A clock that went back: the request waits a full interval again.
    m_link->sendServerRequest(profileRequest(2), false);
    m_now -= 50;
    m_link->clearOutstandingRequests(true);
    EXPECT_EQ(1u, outstanding().size());
    EXPECT_TRUE(m_log.contains("The last request timestamp is in the future; resetting timestamp to now"));
}

TEST_F(ServerLinkSendTest, timeoutsResetTheServerOncePerReconnectDelay) {
    m_profile->suid = "SUID9";
    EXPECT_EQ("SUID9", pav::core::QmtVazozizurTestPeer(*m_link).serverEndpoint().addr);
    EXPECT_EQ(serverGuid, pav::core::QmtVazozizurTestPeer(*m_link).serverEndpoint().qual);
    auto const timeout = [this](std::uint32_t requestId) {
        // A reset forgets the registered PINs; these requests go out regardless.
        m_profile->devicePinRegistered = true;
        auto const sent = m_link->sendServerRequest(profileRequest(requestId), false);
        m_link->receiveOrvImDeliveryInfo(report(sent.second, DeliveryInfo::Error, DeliveryInfo::QmtTimeout));
    };
    timeout(1);
    EXPECT_TRUE(m_log.contains("; attempting to connect to a new PAV Server"));
    EXPECT_EQ("", m_profile->suid);
    EXPECT_EQ(orv::qmt::Endpoint(serverGuid, ""), pav::core::QmtVazozizurTestPeer(*m_link).serverEndpoint());
    EXPECT_TRUE(outstanding().empty());

    m_log.clear();
    m_now += 3600;
    timeout(2);
    EXPECT_TRUE(m_log.contains("because we reconnected less than 3600 sec ago"));
    EXPECT_FALSE(m_log.contains("attempting to connect"));
    EXPECT_TRUE(outstanding().empty());

    m_now += 1;
    timeout(3);
    EXPECT_TRUE(m_log.contains("attempting to connect to a new PAV Server"));
    // Every report reaches the conversations.
    EXPECT_EQ(3u, m_conversations.calls.size());
}

TEST_F(ServerLinkSendTest, disabledServiceIsProbedAtMostOnceAMinute) {
    m_profile->isDisabled = true;
    m_link->checkServiceStillDisabled();
    m_now += 59;
    m_link->checkServiceStillDisabled();
    EXPECT_EQ(1u, m_keyNegoSent.size());
    EXPECT_TRUE(m_log.contains("a new message will not be sent."));
    m_now += 1;
    m_link->checkServiceStillDisabled();
    EXPECT_EQ(2u, m_keyNegoSent.size());
}

TEST_F(ServerLinkSendTest, disablingAndReEnabling) {
    m_link->receiveCmimeDeliveryInfo(report(5, DeliveryInfo::Error, DeliveryInfo::Disabled));
    EXPECT_TRUE(m_profile->isDisabled);
    EXPECT_TRUE(m_log.contains("Disabling PAV Service after receiving CMIME error=Disabled info="));
    EXPECT_EQ((std::vector<std::string>{"disabledChanged 1"}), m_platform.calls);
    ASSERT_EQ(1u, m_ui_sent.size());
    EXPECT_NE(std::string::npos, m_ui_sent[0].find("\"name\":\"setupState\",\"value\":{\"state\":\"Disabled\"}"));

    // Errors that don't answer the probe prove nothing; the groups service can't re-enable.
    m_link->receiveOrvImDeliveryInfo(report(6, DeliveryInfo::Error, DeliveryInfo::Timeout));
    m_link->updateServiceEnabled(DeliveryInfo::GeneralFailure, boost::none, nullptr, false);
    EXPECT_TRUE(m_profile->isDisabled);

    m_link->checkServiceStillDisabled();
    ASSERT_EQ(1u, m_keyNegoSent.size());
    m_link->receiveKeyNegoDeliveryInfo(report(m_keyNegoSent[0], DeliveryInfo::Error, DeliveryInfo::Disabled));
    EXPECT_TRUE(m_profile->isDisabled);
    m_link->receiveKeyNegoDeliveryInfo(report(m_keyNegoSent[0], DeliveryInfo::Error, DeliveryInfo::BadDestination));
    EXPECT_FALSE(m_profile->isDisabled);
    EXPECT_EQ((std::vector<std::string>{"disabledChanged 1", "disabledChanged 0"}), m_platform.calls);

    // A delivery of any content type re-enables.
    m_link->receiveOrvImDeliveryInfo(report(7, DeliveryInfo::Error, DeliveryInfo::MfhServiceBlocked));
    EXPECT_TRUE(m_profile->isDisabled);
    m_link->receiveOrvImDeliveryInfo(report(8, DeliveryInfo::Delivered, DeliveryInfo::GeneralFailure));
    EXPECT_FALSE(m_profile->isDisabled);
    EXPECT_EQ(4u, m_ui_sent.size());
}

}  // namespace
}  // namespace pav::test
