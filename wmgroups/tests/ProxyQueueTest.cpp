// The proxy endpoint and its persisted queue in a real groups database, with the request sender and
// the answer receiver on top, over a recording link.
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "runtime/io/Clock.h"
#include "wmgroups/proxy/Connection.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/proxy/ProxyCallbacks.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

namespace {

using orv::pin::Pin;
using tuq::proxy::MessageSender;
using tuq::proxy::PersistedProxyConnection;
using tuq::utils::PinSet;

struct Sent {
    std::uint32_t id;
    std::string cid;
    boost::optional<PinSet> pins;
    std::string payload;
};

class RecordingLink : public tuq::proxy::Connection {
public:
    enum class Mode { Ok, Fail, NotReady };
    bool sendOutboundMessage(std::uint32_t id, std::string const& cid, boost::optional<PinSet> const& pins,
                             std::string const& payload) override {
        if (mode == Mode::NotReady) throw tuq::utils::qmtproxy_error("Hello procedure is not completed");
        sent.push_back({id, cid, pins, payload});
        return mode == Mode::Ok;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code code) override {
        errors.push_back(code);
        return true;
    }
    Mode mode = Mode::Ok;
    std::vector<Sent> sent;
    std::vector<orv::qmt::DeliveryInfo::Code> errors;
};

class RecordingCallbacks : public tuq::proxy::ProxyCallbacks {
public:
    void onCmimeInvitation(Bytes const&, bool) override { calls.push_back("cmime"); }
    void onSharedGroupAccessResponse(std::uint32_t resultCode, std::uint32_t requestId, std::string const& authHeader,
                                     std::string const& cloudURL, std::uint32_t httpCode) override {
        calls.push_back("access " + std::to_string(resultCode) + " " + std::to_string(requestId) + " " + authHeader +
                        " " + cloudURL + " " + std::to_string(httpCode));
    }
    void onSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const& response) override {
        calls.push_back("update " + response.groupInfo()->groupId());
    }
    void onSharedGroupMembershipResponse(std::int32_t resultCode, Groups const& groups) override {
        calls.push_back("membership " + std::to_string(resultCode) + " " + std::to_string(groups.size()));
    }
    void onSharedGroupPinUpdateRequest(std::uint64_t, std::string const& groupId, Pin const& newPin, std::uint64_t,
                                       std::uint32_t transactionId) override {
        calls.push_back("pinUpdate " + groupId + " " + newPin.text() + " " + std::to_string(transactionId));
    }
    void onSharedGroupRecoveryResponse(std::uint32_t, std::string const&, boost::optional<std::uint32_t>,
                                       orv::orv_im::SharedGroup const& group) override {
        calls.push_back("recovery " + group.groupId());
    }
    void onPeerHandshakeJoin(Pin const& from, std::string const& groupName, std::uint64_t id) override {
        calls.push_back("join " + from.text() + " " + groupName + " " + std::to_string(id));
    }
    void onPeerHandshakeReply(Pin const& from, bool proceed, std::string const& groupName, std::uint64_t id) override {
        calls.push_back(std::string("reply ") + from.text() + " " + (proceed ? "1" : "0") + " " + groupName + " " +
                        std::to_string(id));
    }
    std::vector<std::string> calls;
};

std::unique_ptr<orv::orv_im::SharedGroup> group(std::string const& id) {
    return std::make_unique<orv::orv_im::SharedGroup>(
        id, std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>>());
}

template <class Message>
std::string bytes(Message const& message) {
    std::string out;
    message.serialize(out);
    return out;
}

class ProxyQueueTest : public tuq::test::GroupsDbFixture {
protected:
    ProxyQueueTest() {
        open();
        restart();
    }
    // A new endpoint over the store, as a start of the service makes it; its tries wait for tryCore.
    void restart() {
        m_sender.reset();
        m_proxy.reset();
        m_scheduled.clear();
        m_proxy = std::make_unique<PersistedProxyConnection>(m_link, m_callbacks, db(), 120000, 900000, 5,
                                                             orv::io::Clock([this] { return m_now; }));
        m_proxy->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const& after) {
            EXPECT_EQ(PersistedProxyConnection::st_tryMs, after.total_milliseconds());
            m_scheduled.push_back(std::move(run));
        });
        m_sender = std::make_unique<MessageSender>(*m_proxy);
    }
    // The queue's rows, by id.
    tuq::database::PersistedInterface::Messages stored() {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages("proxy", out, boost::none, boost::none);
        return out;
    }
    // Runs the one try scheduled.
    void tryCore() {
        ASSERT_EQ(1u, m_scheduled.size());
        auto const next = m_scheduled.front();
        m_scheduled.clear();
        next();
    }
    // The subtypes and ids the link took since the last call, "MEMBERSHIP/2 ACCESS/4".
    std::string linkTook() {
        std::string text;
        for (auto const& sent : m_link.sent) {
            auto const row = db().getUnsentMessage("proxy", sent.id);
            text += (text.empty() ? "" : " ") + (row ? row->subtype.value_or("") : std::string("?")) + "/" +
                    std::to_string(sent.id);
        }
        m_link.sent.clear();
        return text;
    }
    // "subtype:state:foreignKey" of every live row, by id. The sender takes one id for the request
    // and the queue another for the row.
    std::string rows() {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages("proxy", out, boost::none, boost::none);
        std::string text;
        for (auto const& row : out)
            text += (text.empty() ? "" : " ") + row->subtype.value_or("") + ":" + row->state + ":" +
                    row->foreignKeyData.value_or("");
        return text;
    }
    void inbound(std::string const& payload, std::string const& addr = "", std::string const& qual = "") {
        m_proxy->pro_handleInboundMessage("ORV_IM", addr, qual, payload);
    }

    RecordingLink m_link;
    RecordingCallbacks m_callbacks;
    std::unique_ptr<PersistedProxyConnection> m_proxy;
    std::unique_ptr<MessageSender> m_sender;
    std::vector<std::function<void()>> m_scheduled;
};

// How many lines at the severity or below hold the text.
int said(zel::slog::SlogCapture const& log, std::string const& text, int severity = 7) {
    int count = 0;
    for (auto const& record : log.records())
        if (record.severity <= severity && record.text.find(text) != std::string::npos) ++count;
    return count;
}

TEST_F(ProxyQueueTest, MembershipRequestsAreKeyedByTheirIdAndDedupedUntilAnswered) {
    EXPECT_FALSE(m_sender->sendSharedGroupMembershipRequest(77, ""));
    EXPECT_EQ("", rows());
    EXPECT_TRUE(m_sender->sendSharedGroupMembershipRequest(77, "key"));
    EXPECT_EQ("MEMBERSHIP:Initial:2", rows());
    ASSERT_EQ(1u, m_link.sent.size());
    EXPECT_EQ("ORV_IM", m_link.sent[0].cid);
    EXPECT_FALSE(m_link.sent[0].pins);
    // A second request while the first is out is dropped (its ids are used up).
    EXPECT_TRUE(m_sender->sendSharedGroupMembershipRequest(77, "key"));
    EXPECT_EQ("MEMBERSHIP:Initial:2", rows());
    // Refused by the core for now: the next request takes its place, and goes as the core takes it.
    m_proxy->pro_handleOutboundMessageResponse(m_link.sent.back().id, "QueueFull");
    EXPECT_EQ("MEMBERSHIP:LocalFail:2", rows());
    EXPECT_TRUE(m_sender->sendSharedGroupMembershipRequest(77, "key"));
    EXPECT_EQ("MEMBERSHIP:LocalFail:6", rows());
    tryCore();
    EXPECT_EQ("MEMBERSHIP:Initial:6", rows());
    m_proxy->pro_handleOutboundMessageResponse(m_link.sent.back().id, "MessageOutstanding");
    EXPECT_EQ("MEMBERSHIP:Sent:6", rows());
    // The answer closes every membership row; a missing result code reads as -1.
    inbound(bytes(orv::orv_im::SharedGroupMembershipResponse({}, boost::none, 4)));
    EXPECT_EQ("", rows());
    EXPECT_EQ((std::vector<std::string>{"membership -1 0"}), m_callbacks.calls);
}

TEST_F(ProxyQueueTest, CoreStatusesDecideTheRow) {
    struct Case {
        char const* status;
        bool noDeliveryConfirmation;
        std::string rows;
    } const cases[] = {
        {"RequestError", false, ""},
        {"PermanentFailure", false, ""},
        {"NotRegistered", false, ":HANDSHAKE:LocalFail:g"},
        {"QueueFull", false, ":HANDSHAKE:LocalFail:g"},
        {"Sent", false, ":HANDSHAKE:Sent:g"},
        {"Sent", true, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.noDeliveryConfirmation ? " ndc" : ""));
        tuq::database::PersistedInterface::Messages old;
        db().getUnsentMessages("proxy", old, boost::none, boost::none);
        for (auto const& row : old) db().deleteUnsentMessage("proxy", row->id, true);
        restart();
        m_link.sent.clear();
        ASSERT_TRUE(m_sender->sendSharedGroupRecoveryPeerHandshake("1a", c.noDeliveryConfirmation, 1, "g", 5u));
        ASSERT_EQ(1u, m_link.sent.size());
        std::uint32_t const id = m_link.sent[0].id;
        EXPECT_EQ("0000001a", tuq::database::UnsentMessage::joinPins(*m_link.sent[0].pins));
        m_proxy->pro_handleOutboundMessageResponse(id, c.status);
        EXPECT_EQ(c.rows.empty() ? "" : c.rows.substr(1), rows());
    }
    // A status for no stored row changes nothing.
    m_proxy->pro_handleOutboundMessageResponse(0x1FFFFFFFFull, "Sent");
}

TEST_F(ProxyQueueTest, AccessRequestsAreOnePerGroupAndClosedByTheirRequestId) {
    EXPECT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g1", 302, 3000000000u));
    EXPECT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g2", 302, 11));
    EXPECT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g1", 302, 12));
    EXPECT_EQ("ACCESS:Initial:3000000000 ACCESS:Initial:11", rows());
    tuq::test::LogCapture log;
    inbound(bytes(orv::orv_im::SharedGroupAccessResponse(0, 3000000000u, std::string("https://cloud"),
                                                         std::string("secret-token"), 200u)));
    EXPECT_EQ("ACCESS:Initial:11", rows());
    EXPECT_EQ((std::vector<std::string>{"access 0 3000000000 secret-token https://cloud 200"}), m_callbacks.calls);
    EXPECT_FALSE(log.contains("secret-token"));
    // Nor in hexadecimal.
    EXPECT_FALSE(log.contains("7365637265742d746f6b656e"));
}

TEST_F(ProxyQueueTest, BackupRequestsWaitBehindAnOlderOneOfTheirGroup) {
    EXPECT_TRUE(m_sender->sendSharedGroupUpdateRequest(1, "key", 5, group("g")));
    EXPECT_TRUE(m_sender->sendSharedGroupUpdateRequest(1, "key", 5, group("g")));  // held
    EXPECT_TRUE(m_sender->sendSharedGroupUpdateRequest(1, "key", 5, group("h")));  // another group
    EXPECT_EQ("BACKUP:Initial:2 BACKUP:LocalFail:4 BACKUP:Initial:6", rows());
    EXPECT_EQ(2u, m_link.sent.size());
    // Offered again after two minutes and held again under a new id.
    m_now += 120001;
    m_proxy->resumeSending(false, boost::none, boost::none);
    EXPECT_EQ("BACKUP:Initial:2 BACKUP:Initial:6 BACKUP:LocalFail:4", rows());
    // The answer to request 2 releases it.
    m_now += 120001;
    inbound(bytes(orv::orv_im::SharedGroupUpdateResponse(0, group("g"), 5, 2u)));
    EXPECT_EQ("BACKUP:Initial:6 BACKUP:Initial:4", rows());
    EXPECT_EQ(3u, m_link.sent.size());
    // An answer without a request id closes nothing but still reaches the manager.
    inbound(bytes(orv::orv_im::SharedGroupUpdateResponse(0, group("h"), 5)));
    EXPECT_EQ("BACKUP:Initial:6 BACKUP:Initial:4", rows());
    EXPECT_EQ((std::vector<std::string>{"update g", "update h"}), m_callbacks.calls);
}

TEST_F(ProxyQueueTest, BeforeTheHelloRequestsWaitAndGoWhenTheLinkIsReady) {
    m_link.mode = RecordingLink::Mode::NotReady;
    EXPECT_TRUE(m_sender->sendSharedGroupMembershipRequest(1, "key"));
    EXPECT_EQ("MEMBERSHIP:Retry:2", rows());
    EXPECT_TRUE(m_sender->sendSharedGroupMembershipRequest(1, "key"));
    EXPECT_EQ("MEMBERSHIP:Retry:2", rows());
    m_link.mode = RecordingLink::Mode::Ok;
    m_proxy->pro_connectionReady();
    ASSERT_EQ(1u, m_link.sent.size());
    EXPECT_EQ("MEMBERSHIP:Initial:2", rows());
    // A link that cannot write the message: deleted, false.
    m_link.mode = RecordingLink::Mode::Fail;
    EXPECT_FALSE(m_sender->sendSharedGroupPinUpdateResponse(1, 0, "g", 2, 3, "key", ""));
    EXPECT_EQ("MEMBERSHIP:Initial:2", rows());
}

TEST_F(ProxyQueueTest, ExpiredAndRefusedMessagesReportFailure) {
    EXPECT_FALSE(m_sender->sendCmimeInvitation(PinSet{Pin("1")}, "x", m_now - 1));
    EXPECT_FALSE(m_sender->sendSharedGroupRecoveryRequest(1, "key", {}));
    EXPECT_FALSE(m_sender->sendCmimeInvitation(PinSet(), "x", boost::none));
    EXPECT_EQ("", rows());
    EXPECT_TRUE(m_link.sent.empty());
}

TEST_F(ProxyQueueTest, ACmimeInvitationLeavesOncePerInviteeAndGoesWhenAccepted) {
    EXPECT_TRUE(m_sender->sendCmimeInvitation(PinSet{Pin("1"), Pin("2")}, "body", m_now + 1000));
    ASSERT_EQ(2u, m_link.sent.size());
    for (auto const& sent : m_link.sent) {
        EXPECT_EQ("CMIME", sent.cid);
        EXPECT_EQ(1u, sent.pins->size());
        EXPECT_EQ("body", sent.payload);
        m_proxy->pro_handleOutboundMessageResponse(sent.id, "Sent");
    }
    EXPECT_EQ("", rows());
    EXPECT_TRUE(m_sender->sendQmtError(orv::qmt::DeliveryInfo::Code(6)));
    EXPECT_EQ((std::vector<orv::qmt::DeliveryInfo::Code>{orv::qmt::DeliveryInfo::Code(6)}), m_link.errors);
}

TEST_F(ProxyQueueTest, HandshakesComeFromMembersAndServerAnswersFromNoPeer) {
    ASSERT_TRUE(m_sender->sendSharedGroupRecoveryPeerHandshake("1a", false, 1, "club", boost::none));
    ASSERT_TRUE(m_sender->sendSharedGroupRecoveryPeerHandshake("1b", false, 1, "other", boost::none));
    std::string const refused = bytes(orv::orv_im::SharedGroupRecoveryPeerHandshake(3, "club", 9));
    // From no PIN, or from the zero PIN: dropped.
    inbound(refused, "not a pin");
    inbound(refused, "00000000");
    // A server answer passed on from a peer address or qualifier: dropped.
    inbound(bytes(orv::orv_im::SharedGroupMembershipResponse({}, 0u)), "0000001a");
    inbound(bytes(orv::orv_im::SharedGroupMembershipResponse({}, 0u)), "PAV_P2P", "0000001a");
    EXPECT_TRUE(m_callbacks.calls.empty());
    EXPECT_EQ("HANDSHAKE:Initial:club HANDSHAKE:Initial:other", rows());
    inbound(bytes(orv::orv_im::SharedGroupRecoveryPeerHandshake(1, "club", 7)), "1a");
    inbound(bytes(orv::orv_im::SharedGroupRecoveryPeerHandshake(4, "club")), "1a");
    EXPECT_EQ("HANDSHAKE:Initial:club HANDSHAKE:Initial:other", rows());
    inbound(refused, "1a");
    EXPECT_EQ("HANDSHAKE:Initial:other", rows());
    // The messaging core passes a peer's message as (service GUID, PIN) too; never the zero PIN.
    inbound(bytes(orv::orv_im::SharedGroupRecoveryPeerHandshake(2, "other")), "PAV_P2P", "00000000");
    inbound(bytes(orv::orv_im::SharedGroupRecoveryPeerHandshake(2, "other")), "PAV_P2P", "1b");
    EXPECT_EQ("", rows());
    EXPECT_EQ((std::vector<std::string>{"join 0000001a club 7", "reply 0000001a 0 club 9", "reply 0000001b 1 other 0"}),
              m_callbacks.calls);
    // The messaging core passes the server's answers from the server's address.
    inbound(bytes(orv::orv_im::SharedGroupMembershipResponse({}, 0u)), "srv");
    EXPECT_EQ("membership 0 0", m_callbacks.calls.back());
    // Undecodable payloads and unknown content ids are dropped.
    inbound(std::string("\x6c\x05zz", 4));
    m_proxy->pro_handleInboundMessage("OTHER", "", "", "x");
    EXPECT_EQ(4u, m_callbacks.calls.size());
}

TEST_F(ProxyQueueTest, RestartResendsWhatWasHandedOverAndKeepsWhatWaitsForAnAnswer) {
    m_sender->sendSharedGroupMembershipRequest(1, "key");
    m_sender->sendSharedGroupRecoveryPeerHandshake("1a", false, 1, "g", 5u);
    m_proxy->pro_handleOutboundMessageResponse(m_link.sent.back().id, "Sent");
    m_link.sent.clear();
    restart();
    EXPECT_EQ("MEMBERSHIP:Retry:2 HANDSHAKE:Sent:g", rows());
    EXPECT_TRUE(m_link.sent.empty());
    m_proxy->pro_connectionReady();
    EXPECT_EQ("HANDSHAKE:Sent:g MEMBERSHIP:Initial:2", rows());
    EXPECT_EQ(1u, m_link.sent.size());
}

// A connection ready again after one was lost (the core or its daemon ended): what waited for the
// core's status or the server's answer went with it, and goes again.
TEST_F(ProxyQueueTest, ALaterConnectionResendsWhatWaitsForAnAnswer) {
    m_proxy->pro_connectionReady();
    m_sender->sendSharedGroupMembershipRequest(1, "key");
    m_sender->sendSharedGroupRecoveryPeerHandshake("1a", false, 1, "g", 5u);
    m_proxy->pro_handleOutboundMessageResponse(m_link.sent.back().id, "Sent");
    EXPECT_EQ("MEMBERSHIP:Initial:2 HANDSHAKE:Sent:g", rows());
    m_link.sent.clear();
    m_proxy->pro_connectionReady();
    EXPECT_EQ("MEMBERSHIP:Initial:2 HANDSHAKE:Initial:g", rows());
    EXPECT_EQ(2u, m_link.sent.size());
}

// A request the core refuses for now waits in the store, with every request after it: the first is
// offered again every second, under its own id, and once the core takes it the rest go, in order,
// under theirs, long before a retry is due; one line says the wait began, one how many waited, one
// that they went, and the refusals of the tries are said once.
TEST_F(ProxyQueueTest, WhatTheCoreRefusesWaitsWithWhatComesAfterAndGoesInOrderOnceItTakesOne) {
    zel::slog::SlogCapture log;
    m_proxy->pro_connectionReady();
    ASSERT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g1", 302, 11));
    std::string const first = linkTook();
    m_proxy->pro_handleOutboundMessageResponse(stored().front()->id, "QueueFull");
    EXPECT_TRUE(m_proxy->waitingForCore());
    ASSERT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g2", 302, 12));
    ASSERT_TRUE(m_sender->sendSharedGroupRecoveryPeerHandshake("1a", false, 1, "club", 5u));
    EXPECT_EQ("ACCESS:LocalFail:11 ACCESS:LocalFail:12 HANDSHAKE:LocalFail:club", rows());
    EXPECT_EQ("", linkTook()) << "they wait behind it, untried";
    // Traffic long after sends none of them ahead of it.
    m_now += 7200001;
    m_proxy->resumeSending(true, boost::none, boost::none);
    EXPECT_EQ("", linkTook());
    for (char const* status : {"QueueFull", "NotRegistered"}) {
        tryCore();
        EXPECT_EQ(first, linkTook()) << "the first again, under its id";
        m_proxy->pro_handleOutboundMessageResponse(std::stoul(first.substr(first.find('/') + 1)), status);
    }
    tryCore();
    EXPECT_EQ(first, linkTook());
    m_proxy->pro_handleOutboundMessageResponse(std::stoul(first.substr(first.find('/') + 1)), "Sent");
    std::string const rest = linkTook();
    EXPECT_EQ(0u, rest.find("ACCESS/")) << rest;
    EXPECT_NE(std::string::npos, rest.find(" HANDSHAKE/")) << rest;
    EXPECT_EQ("ACCESS:Sent:11 ACCESS:Initial:12 HANDSHAKE:Initial:club", rows());
    EXPECT_TRUE(m_proxy->waitingForCore()) << "until the core took them";
    for (auto const& row : stored())
        if (row->state == "Initial") m_proxy->pro_handleOutboundMessageResponse(row->id, "Sent");
    EXPECT_FALSE(m_proxy->waitingForCore());
    EXPECT_EQ(1, said(log, "TUQ::proxy::PersistedProxyConnection: The core refuses requests for now (QueueFull)"));
    EXPECT_EQ(1, said(log, "TUQ::proxy::PersistedProxyConnection: 2 requests wait in the store for the core"));
    EXPECT_EQ(1, said(log, "TUQ::proxy::PersistedProxyConnection: The 3 requests that waited for the core went"));
    EXPECT_EQ(1, said(log, "failed - will retry", 2));
    // The wait over, a request goes at once.
    ASSERT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g3", 302, 13));
    EXPECT_EQ(0u, linkTook().find("ACCESS/"));
}

// The service stops while requests wait for the core: at the next start, as the link is ready, what
// the core had (its status unknown) goes again ahead of them, then they go under their own ids, then
// what came since.
TEST_F(ProxyQueueTest, WhatWaitedForTheCoreGoesAtTheStartInOrderUnderItsIdsBeforeNewRequests) {
    m_proxy->pro_connectionReady();
    ASSERT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g1", 302, 11));
    ASSERT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g2", 302, 12));
    std::uint32_t const waited = stored().back()->id;
    m_proxy->pro_handleOutboundMessageResponse(waited, "QueueFull");
    ASSERT_TRUE(m_sender->sendSharedGroupRecoveryPeerHandshake("1a", false, 1, "club", 5u));
    EXPECT_EQ("ACCESS:Initial:11 ACCESS:LocalFail:12 HANDSHAKE:LocalFail:club", rows());
    linkTook();
    restart();
    zel::slog::SlogCapture log;
    ASSERT_TRUE(m_sender->sendSharedGroupAccessRequest(1, "key", "g3", 302, 13));
    EXPECT_EQ("", linkTook()) << "a new request waits behind them";
    m_proxy->pro_connectionReady();
    ASSERT_EQ(4u, m_link.sent.size());
    auto const keyOf = [&](std::size_t n) {
        auto const row = db().getUnsentMessage("proxy", m_link.sent[n].id);
        return row ? row->foreignKeyData.value_or("") : std::string("?");
    };
    EXPECT_EQ("11 12 club 13", keyOf(0) + " " + keyOf(1) + " " + keyOf(2) + " " + keyOf(3));
    EXPECT_EQ(waited, m_link.sent[1].id) << "what waited goes under its own id";
    EXPECT_EQ("ACCESS:Initial:12 HANDSHAKE:Initial:club ACCESS:Initial:13 ACCESS:Initial:11", rows());
    EXPECT_EQ(1, said(log, "TUQ::proxy::PersistedProxyConnection: 3 requests wait in the store for the core"));
}

}  // namespace
