// The conversation manager over a real store and server link whose datagrams are recorded: what
// goes on the wire, what the store holds and what the UI clients are told.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/tests/ConversationManagerTestPeer.h"
#include "pavcore/core/tests/FileTransferSetup.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "testing/FaultyVfs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using data::Conversation;
using data::TextMessage;
using State = data::TextMessage::State;
using Limiter = orv::qmt::RateLimiter::SendResult;

// Records what the later handlers would be given.
class TestConversationManager : public core::ConversationManager {
public:
    using ConversationManager::ConversationManager;
    void removeConversations(orv::json::parser::Array const& elements) const override {
        std::string text;
        elements.write(text);
        removed.push_back(text);
    }
    mutable std::vector<std::string> removed;
};

class ConversationManagerTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        MasterDbFixture::m_config.maxMessages = 4;
        ServerLinkFixture::SetUp();
        completeSetup();
        buildManager(false);
    }
    void TearDown() override {
        m_core.reset();
        ServerLinkFixture::TearDown();
    }
    void buildManager(bool resendOnRouteFailure) {
        m_core.reset();
        m_core = std::make_unique<ManagerCore>(*this, resendOnRouteFailure);
        m_manager = &m_core->manager;
    }

    // A contact with one PIN ("2000000N"), display name "Name N" and the given client version.
    std::unique_ptr<data::User> contact(int n, int clientVersion = 0x205) {
        std::string const pin = std::to_string(20000000 + n);
        long long const id = addUser(std::to_string(1000 + n), {pin.c_str()});
        exec("update Users set DisplayName = 'Name " + std::to_string(n) +
             "', ClientVersion = " + std::to_string(clientVersion) + " where UserId = " + std::to_string(id));
        addContact(id);
        return std::make_unique<data::User>(database(), id);
    }
    // The visible chat with the user, started as the UI does.
    std::string startChat(data::User const& user, std::string const& uri = "") {
        std::string const conversationUri = uri.empty() ? "pavpim://conversation/c" + std::to_string(user.id()) : uri;
        request("{\"conversationUri\":\"" + conversationUri + "\",\"invitee\":\"" + user.uri().text() + "\"}",
                [&](orv::json::parser::Object const& o) { m_manager->startChat(o, Conversation::ChatType::Contact); });
        return conversationUri;
    }
    template <typename Handler>
    void request(std::string const& json, Handler handler) {
        orv::json::parser::Value const value(json);
        handler(value.asObject());
    }
    void sendText(std::string const& to, std::string const& text = "hello", bool ping = false) {
        request("{\"to\":[\"" + to + "\"],\"text\":\"" + text + "\"}",
                [&](orv::json::parser::Object const& o) { m_manager->sendTextMessage(o, ping); });
    }
    // The last stored message, read back.
    TextMessage lastMessage() {
        return TextMessage::lookupById(database(), number("select max(TextMessageId) from TextMessages"));
    }
    template <typename T>
    static T decoded(SentDatagram const& sent) {
        im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
        char const* position = frame.payloadBegin();
        return T(position, frame.payloadEnd());
    }
    // The messages went out again in this order, each Sending (or still Sent, those of stillSent)
    // under its datagram's id and carrying its external id, by which the peer recognises the ones it
    // has.
    void expectSentAgain(std::vector<long long> const& ids, std::set<long long> const& stillSent = {}) {
        ASSERT_EQ(ids.size(), m_sent.size());
        for (std::size_t i = 0; i < m_sent.size(); ++i) {
            TextMessage const message = TextMessage::lookupById(database(), ids[i]);
            EXPECT_EQ(stillSent.count(ids[i]) ? State::Sent : State::Sending, message.state) << i;
            EXPECT_EQ(m_sent[i].out.id, message.packetId) << i;
            EXPECT_EQ(std::uint32_t(*message.externalId), decoded<im::TextMessage>(m_sent[i]).messageId()) << i;
        }
    }
    std::vector<std::string> uiTexts() {
        std::vector<std::string> texts;
        for (auto const& line : m_ui_sent) texts.push_back(line.substr(line.find('|') + 1));
        m_ui_sent.clear();
        return texts;
    }
    void report(std::uint32_t packetId, orv::qmt::DeliveryInfo::Type type, boost::optional<std::uint32_t> raw = {}) {
        orv::qmt::DeliveryInfo info;
        info.messageId = packetId;
        info.type = type;
        info.rawCode = raw;
        m_manager->receiveDeliveryInfo(info);
    }

    // The manager and the transfer manager hold each other.
    struct ManagerCore {
        ManagerCore(ConversationManagerTest& test, bool resendOnRouteFailure)
            : setup(test.m_dir.file("transfers")),
              transfers(test.m_loop, *test.m_profile, test.database(), {}, *test.m_link, test.m_ui, manager,
                        *test.m_ids, setup.images, setup.config),
              manager(
                  test.database(),
                  [&test](std::string const& sender, std::string const& receiver, int) {
                      test.m_metrics.push_back(sender + ">" + receiver);
                  },
                  *test.m_link, test.m_ui, transfers, *test.m_profile, *test.m_ids, resendOnRouteFailure) {}
        FileTransferSetup setup;
        core::FileTransferManager transfers;
        TestConversationManager manager;
    };
    // Made before the fixture opens the store; it fails nothing until a test asks.
    pav::testing::FaultyVfs m_disk;
    std::unique_ptr<ManagerCore> m_core;
    TestConversationManager* m_manager = nullptr;
    std::vector<std::string> m_metrics;
    zel::slog::SlogCapture m_log;
};

TEST_F(ConversationManagerTest, textMessageIsStoredAnnouncedThenSent) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    EXPECT_EQ(1u, uiTexts().size());

    sendText(uri, "hello there");
    TextMessage const stored = lastMessage();
    ASSERT_TRUE(stored.externalId);
    EXPECT_EQ(State::Sending, stored.state);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(stored.packetId, m_sent[0].out.id);
    EXPECT_EQ(std::vector<std::string>{"20000001"}, m_sent[0].out.pins);
    im::TextMessage const wire = decoded<im::TextMessage>(m_sent[0]);
    EXPECT_EQ(std::uint32_t(*stored.externalId), wire.messageId());
    EXPECT_EQ(std::uint32_t(*stored.externalId), *wire.sequence());
    EXPECT_EQ("hello there", wire.message());
    EXPECT_EQ("20000001:Name 1,", *wire.participants());
    EXPECT_FALSE(wire.isBroadcast());
    EXPECT_FALSE(wire.subject());
    // Sent leaves the message Sending: the listAdd and the conversation change only.
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u, texts[0].find("{\"listAdd\":{\"type\":\"message\",\"id\":\"" + uri + "\""));
    EXPECT_NE(std::string::npos, texts[0].find("\"status\":\"Sending\""));
    EXPECT_EQ(0u, texts[1].find("{\"listChange\":{\"type\":\"conversation\""));
    // The usage event carries the PINs only; the log never carries the text.
    EXPECT_EQ(std::vector<std::string>{std::string(localPin) + ">20000001"}, m_metrics);
    EXPECT_FALSE(m_log.contains("hello there"));

    // Reports move it on, each a status-only change.
    report(stored.packetId, orv::qmt::DeliveryInfo::Acked);
    report(stored.packetId, orv::qmt::DeliveryInfo::Delivered);
    std::string const element = "\"elements\":[{\"id\":\"" + std::to_string(stored.ordinal) + "\",\"conv\":\"" +
                                stored.conversationUri->value() + "\",\"status\":\"";
    EXPECT_EQ((std::vector<std::string>{
                  "{\"listChange\":{\"type\":\"message\",\"id\":\"" + uri + "\"," + element + "Sent\"}]}}",
                  "{\"listChange\":{\"type\":\"message\",\"id\":\"" + uri + "\"," + element + "Delivered\"}]}}"}),
              uiTexts());
    EXPECT_EQ(State::Delivered, lastMessage().state);
}

// The request stores the text with the packet id it goes out under in one commit, so that the send
// writes nothing; each report is one commit more.
TEST_F(ConversationManagerTest, aTextIsOneCommitAndEachReportOneMore) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    int commits = 0;
    sqlite3* handle = database().m_database.handle();
    auto const counted = [](void* count) {
        ++*static_cast<int*>(count);
        return 0;
    };
    sqlite3_commit_hook(handle, counted, &commits);
    sendText(uri, "one commit");
    EXPECT_EQ(1, commits);
    TextMessage const stored = lastMessage();
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(stored.packetId, m_sent[0].out.id);
    EXPECT_EQ(State::Sending, stored.state);
    report(stored.packetId, orv::qmt::DeliveryInfo::Acked);
    EXPECT_EQ(2, commits);
    report(stored.packetId, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(3, commits);
    EXPECT_EQ(State::Delivered, lastMessage().state);
    sqlite3_commit_hook(handle, nullptr, nullptr);
}

// A text the store can't keep (a full disk, a disk that fails to read) goes nowhere and the UI
// hears why, with the text, so that the user can send it again; a text to no conversation too.
TEST_F(ConversationManagerTest, aTextTheStoreCantKeepIsRefusedToTheUi) {
    using pav::testing::FaultyVfs;
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    long long const before = count("TextMessages");
    struct Case {
        char const* name;
        std::function<void()> fault;
        std::string to;
        char const* error;
    } const cases[] = {
        {"full disk", [&] { m_disk.fail(FaultyVfs::Calls::Write, "master.db"); }, uri, "StorageFull"},
        {"read error",
         [&] {
             sqlite3_db_release_memory(database().m_database.handle());
             m_disk.fail(FaultyVfs::Calls::Read, "master.db");
         },
         uri, "StorageError"},
        {"no such conversation", [] {}, "pavpim://conversation/none", "NotFound"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        uiTexts();
        c.fault();
        sendText(c.to, "not kept");
        m_disk.clear();
        EXPECT_EQ(before, count("TextMessages"));
        EXPECT_TRUE(m_sent.empty());
        EXPECT_EQ((std::vector<std::string>{"{\"textMessageError\":{\"conversationUri\":\"" + c.to +
                                            "\",\"text\":\"not kept\",\"error\":\"" + c.error + "\"}}"}),
                  uiTexts());
    }
    // Once the disk is back, the next text goes.
    sendText(uri, "kept");
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_EQ(before + 1, count("TextMessages"));
}

// Reports the store can't take are kept, in order, and applied once it takes them again: the
// transport never sends them twice.
TEST_F(ConversationManagerTest, reportsTheStoreCantTakeAreAppliedLaterInOrder) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    sendText(uri, "hello");
    TextMessage const stored = lastMessage();
    uiTexts();
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "master.db");
    report(stored.packetId, orv::qmt::DeliveryInfo::Acked);
    report(stored.packetId, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(2u, m_manager->deliveryBacklog().kept());
    EXPECT_TRUE(uiTexts().empty());
    m_manager->deliveryBacklog().retry();
    EXPECT_EQ(2u, m_manager->deliveryBacklog().kept());
    m_disk.clear();
    EXPECT_EQ(State::Sending, lastMessage().state);
    m_manager->deliveryBacklog().retry();
    EXPECT_EQ(0u, m_manager->deliveryBacklog().kept());
    EXPECT_EQ(State::Delivered, lastMessage().state);
    std::string const element = "\"elements\":[{\"id\":\"" + std::to_string(stored.ordinal) + "\",\"conv\":\"" +
                                stored.conversationUri->value() + "\",\"status\":\"";
    EXPECT_EQ((std::vector<std::string>{
                  "{\"listChange\":{\"type\":\"message\",\"id\":\"" + uri + "\"," + element + "Sent\"}]}}",
                  "{\"listChange\":{\"type\":\"message\",\"id\":\"" + uri + "\"," + element + "Delivered\"}]}}"}),
              uiTexts());
}

// A queued text whose transaction was lost leaves its row id to the next text: the lost one's
// dequeue, naming its own datagram, leaves the next one alone.
TEST_F(ConversationManagerTest, aLostTextsDequeueLeavesTheTextThatTookItsRowAlone) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    m_sendResult = Limiter::Queued;
    sendText(uri, "lost");
    long long const row = lastMessage().id;
    std::size_t const lost = m_sent.size() - 1;
    // As the rollback of its transaction leaves the store.
    exec("delete from TextMessages where TextMessageId = " + std::to_string(row));
    exec("update sqlite_sequence set seq = " + std::to_string(row - 1) + " where name = 'TextMessages'");
    m_sendResult = Limiter::Sent;
    sendText(uri, "next");
    ASSERT_EQ(row, lastMessage().id);
    m_sent[lost].dequeue(m_sent[lost].out, orv::qmt::RateLimiter::DequeueReason::PermanentFailure);
    EXPECT_EQ(State::Sending, lastMessage().state);
}

TEST_F(ConversationManagerTest, recipientsAreHandledOneByOne) {
    auto const ann = contact(1);
    auto const bob = contact(2);
    auto const cid = contact(3);
    std::string const annChat = startChat(*ann);
    std::string const cidChat = startChat(*cid);
    request(
        "{\"to\":[\"" + annChat + "\",\"" + bob->uri().text() + "\",\"nonsense\",\"" + cidChat + "\"],\"text\":\"x\"}",
        [&](orv::json::parser::Object const& o) { m_manager->sendTextMessage(o, false); });
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ(std::vector<std::string>{"20000001"}, m_sent[0].out.pins);
    EXPECT_EQ(std::vector<std::string>{"20000003"}, m_sent[1].out.pins);
    EXPECT_TRUE(m_log.contains(": Error sending text message to URI=" + bob->uri().text()));
    EXPECT_TRUE(m_log.contains(": Invalid recipient URI=nonsense"));
    EXPECT_EQ(2, number("select count(*) from TextMessages"));
}

TEST_F(ConversationManagerTest, pingSendsItsWordAndStoresNoText) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    sendText(uri, "ignored", true);
    EXPECT_EQ("PING!!!", decoded<im::TextMessage>(m_sent.at(0)).message());
    TextMessage const stored = lastMessage();
    EXPECT_EQ(TextMessage::Type::Ping, stored.type);
    EXPECT_EQ("", stored.content);
    EXPECT_EQ(1u, m_metrics.size());
}

TEST_F(ConversationManagerTest, sendAnswersSetTheState) {
    struct Case {
        Limiter::type limiter;
        State::type state;
        bool keepsPacketId;
        bool changeSent;
    } const cases[] = {
        {Limiter::Sent, State::Sending, true, false},
        {Limiter::Queued, State::Sending, true, false},
        {Limiter::QueueFull, State::Failed, false, true},
        {Limiter::PermanentFailure, State::Failed, false, true},
    };
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.limiter);
        m_sendResult = c.limiter;
        uiTexts();
        sendText(uri);
        TextMessage const stored = lastMessage();
        EXPECT_EQ(c.state, stored.state);
        EXPECT_EQ(c.keepsPacketId ? m_sent.back().out.id : 0u, stored.packetId);
        std::vector<std::string> const texts = uiTexts();
        ASSERT_EQ(c.changeSent ? 3u : 2u, texts.size());
        if (c.changeSent) {
            EXPECT_EQ(0u, texts[2].find("{\"listChange\":{\"type\":\"message\""));
        }
    }
}

// Every report sequence of the delivery table: the first send's answer, then events in order.
TEST_F(ConversationManagerTest, reportSequences) {
    using Info = orv::qmt::DeliveryInfo;
    enum Event { DequeueSent, DequeueFailed, Acked, Delivered, RouteError, OtherError };
    struct Case {
        char const* name;
        Limiter::type first;
        bool resendOnRouteFailure;
        std::vector<Event> events;
        State::type state;
        std::size_t sends;
    } const cases[] = {
        {"dequeue sent", Limiter::Queued, false, {DequeueSent}, State::Sending, 1},
        {"dequeue failed", Limiter::Queued, false, {DequeueFailed}, State::Failed, 1},
        {"acked", Limiter::Sent, false, {Acked}, State::Sent, 1},
        {"delivered", Limiter::Sent, false, {Acked, Delivered}, State::Delivered, 1},
        {"delivered before acked", Limiter::Sent, false, {Delivered, Acked}, State::Delivered, 1},
        {"queued then delivered", Limiter::Queued, false, {DequeueSent, Acked, Delivered}, State::Delivered, 1},
        {"route failure without resend", Limiter::Sent, false, {RouteError}, State::Failed, 1},
        {"route failure with resend", Limiter::Sent, true, {RouteError}, State::Sending, 2},
        {"route failure after acked", Limiter::Sent, true, {Acked, RouteError}, State::Failed, 1},
        {"other error", Limiter::Sent, true, {OtherError}, State::Failed, 1},
        {"late error after delivered", Limiter::Sent, false, {Delivered, OtherError}, State::Delivered, 1},
        {"late route error after delivered", Limiter::Sent, true, {Delivered, RouteError}, State::Delivered, 1},
    };
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        buildManager(c.resendOnRouteFailure);
        m_sent.clear();
        m_sendResult = c.first;
        sendText(uri);
        long long const id = lastMessage().id;
        m_sendResult = Limiter::Sent;
        for (Event event : c.events) {
            // Reports name the packet id of the last send.
            std::uint32_t const packet = m_sent.back().out.id;
            switch (event) {
            case DequeueSent:
                m_sent.back().dequeue(m_sent.back().out, orv::qmt::RateLimiter::DequeueReason::Sent);
                break;
            case DequeueFailed:
                m_sent.back().dequeue(m_sent.back().out, orv::qmt::RateLimiter::DequeueReason::PermanentFailure);
                break;
            case Acked: report(packet, Info::Acked); break;
            case Delivered: report(packet, Info::Delivered); break;
            case RouteError: report(packet, Info::Error, 6u); break;
            case OtherError: report(packet, Info::Error, 9u); break;
            }
        }
        EXPECT_EQ(c.state, TextMessage::lookupById(database(), id).state);
        EXPECT_EQ(c.sends, m_sent.size());
    }
}

// A text that waits (in the rate limiter's queue, for a resend after its transport lost its
// reports, after a restart) shows its states forward only: never Sending, then Pending, then Sending.
TEST_F(ConversationManagerTest, aWaitingTextsStateMovesForwardOnly) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    uiTexts();
    std::vector<std::string> shown;
    auto const follow = [&] {
        for (std::string const& text : uiTexts()) {
            std::size_t const at = text.find("\"status\":\"");
            if (text.find("\"type\":\"message\"") == std::string::npos || at == std::string::npos) continue;
            shown.push_back(text.substr(at + 10, text.find('"', at + 10) - at - 10));
        }
    };
    m_sendResult = Limiter::Queued;
    sendText(uri);
    long long const id = lastMessage().id;
    follow();
    // The transport lost its reports: the queue still has the datagram, which is not sent again.
    m_manager->resendUnreportedTextMessages();
    EXPECT_EQ(1u, m_sent.size());
    m_sent.back().dequeue(m_sent.back().out, orv::qmt::RateLimiter::DequeueReason::Sent);
    follow();
    // A restart sends it again; its new datagram waits in the queue too.
    m_manager->resendPendingTextMessages();
    ASSERT_EQ(2u, m_sent.size());
    follow();
    m_sendResult = Limiter::Sent;
    m_sent.back().dequeue(m_sent.back().out, orv::qmt::RateLimiter::DequeueReason::Sent);
    report(m_sent.back().out.id, orv::qmt::DeliveryInfo::Acked);
    report(m_sent.back().out.id, orv::qmt::DeliveryInfo::Delivered);
    follow();
    EXPECT_EQ((std::vector<std::string>{"Sending", "Sent", "Delivered"}), shown);
    EXPECT_EQ(State::Delivered, TextMessage::lookupById(database(), id).state);
}

TEST_F(ConversationManagerTest, resendOnRequest) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    m_sendResult = Limiter::QueueFull;
    sendText(uri);
    TextMessage const failed = lastMessage();
    ASSERT_EQ(State::Failed, failed.state);
    m_sendResult = Limiter::Sent;
    uiTexts();
    auto const resend = [&](std::uint64_t ordinal) {
        request("{\"conversationUri\":\"" + uri + "\",\"id\":\"" + std::to_string(ordinal) + "\"}",
                [&](orv::json::parser::Object const& o) { m_manager->resendTextMessage(o); });
    };
    resend(failed.ordinal);
    EXPECT_EQ(2u, m_sent.size());
    TextMessage const resent = lastMessage();
    EXPECT_EQ(State::Sending, resent.state);
    EXPECT_EQ(m_sent.back().out.id, resent.packetId);
    EXPECT_EQ(1u, uiTexts().size());

    report(resent.packetId, orv::qmt::DeliveryInfo::Delivered);
    resend(failed.ordinal);
    EXPECT_EQ(2u, m_sent.size());
    EXPECT_TRUE(m_log.contains(": Refusing to resend "));
    resend(99);
    EXPECT_TRUE(m_log.contains(": Ignoring PAVDS resendTextMessage; "));
    EXPECT_THROW(request("{\"conversationUri\":\"" + ann->uri().text() + "\",\"id\":\"1\"}",
                         [&](orv::json::parser::Object const& o) { m_manager->resendTextMessage(o); }),
                 orv::json::parser::exception);
}

TEST_F(ConversationManagerTest, startUpResendsMessagesNotSeenDelivered) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    m_sendResult = Limiter::Queued;
    sendText(uri);
    long long const queued = lastMessage().id;
    m_sendResult = Limiter::Sent;
    // Handed to the transport, whose reports died with the last run.
    sendText(uri);
    long long const sending = lastMessage().id;
    std::uint32_t const oldPacketId = lastMessage().packetId;
    // A stop between store and send: Pending without a packet id.
    sendText(uri);
    long long const unsent = lastMessage().id;
    exec("update TextMessages set State = 0, PacketId = 0 where TextMessageId = " + std::to_string(unsent));
    sendText(uri);
    long long const acked = lastMessage().id;
    report(lastMessage().packetId, orv::qmt::DeliveryInfo::Acked);
    // A chat holds at most four messages here.
    std::string const other = startChat(*contact(2));
    sendText(other);
    report(lastMessage().packetId, orv::qmt::DeliveryInfo::Delivered);
    long long const delivered = lastMessage().id;
    m_sendResult = Limiter::PermanentFailure;
    sendText(other);
    long long const failed = lastMessage().id;
    m_sendResult = Limiter::Sent;
    m_sent.clear();
    uiTexts();

    m_manager->resendPendingTextMessages();
    // Every message whose delivery is not known goes again, in the order they were stored.
    expectSentAgain({queued, sending, unsent, acked}, {acked});
    EXPECT_NE(oldPacketId, TextMessage::lookupById(database(), sending).packetId);
    EXPECT_EQ(State::Delivered, TextMessage::lookupById(database(), delivered).state);
    EXPECT_EQ(State::Failed, TextMessage::lookupById(database(), failed).state);
    // The UI, which may have listed them before they went in the background, hears the states that
    // changed: not of the one Sending before, which is Sending again, nor of the Sent one, which
    // stays Sent.
    std::vector<std::string> const told = uiTexts();
    EXPECT_EQ(1u, told.size()) << "only the one stored and never sent turns Sending";
    for (std::string const& text : told) EXPECT_NE(std::string::npos, text.find("\"status\":\"Sending\"")) << text;

    // Their reports now reach them.
    report(m_sent[1].out.id, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(State::Delivered, TextMessage::lookupById(database(), sending).state);
}

// The transport lost the reports of what it had: the messages handed to it and not seen
// delivered (Sending, Sent) go again, in order, in the states they had (a Sent one stays Sent), so
// that the UI hears nothing new; what still waits in the rate limiter's queue (or Pending, to be
// sent again later) is left alone.
TEST_F(ConversationManagerTest, aTransportThatLostItsReportsHasTheUnreportedSentAgain) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    sendText(uri);
    long long const sending = lastMessage().id;
    std::uint32_t const oldPacketId = lastMessage().packetId;
    sendText(uri);
    long long const acked = lastMessage().id;
    report(lastMessage().packetId, orv::qmt::DeliveryInfo::Acked);
    m_sendResult = Limiter::Queued;
    sendText(uri);
    long long const queued = lastMessage().id;
    std::uint32_t const queuedPacketId = lastMessage().packetId;
    m_sendResult = Limiter::Sent;
    std::string const other = startChat(*contact(2));
    sendText(other);
    report(lastMessage().packetId, orv::qmt::DeliveryInfo::Delivered);
    long long const delivered = lastMessage().id;
    m_sent.clear();
    uiTexts();

    m_manager->resendUnreportedTextMessages();
    expectSentAgain({sending, acked}, {acked});
    EXPECT_NE(oldPacketId, TextMessage::lookupById(database(), sending).packetId);
    TextMessage const stillQueued = TextMessage::lookupById(database(), queued);
    EXPECT_EQ(State::Sending, stillQueued.state);
    EXPECT_EQ(queuedPacketId, stillQueued.packetId);
    EXPECT_EQ(State::Delivered, TextMessage::lookupById(database(), delivered).state);
    EXPECT_TRUE(uiTexts().empty()) << "the Sending one is Sending again, the Sent one stays Sent";
    EXPECT_TRUE(m_log.contains(": Resending 2 TextMessages whose delivery reports the transport lost"));
}

// The resend at start-up goes in the background: nothing before the loop turns, then slices of at
// most st_resendSlice messages, in the order stored; a text the UI sends meanwhile is stored and
// told at once, and goes after them.
class BackgroundResendTest : public ConversationManagerTest {
protected:
    void SetUp() override {
        MasterDbFixture::m_config.maxMessages = 500;
        ServerLinkFixture::SetUp();
        completeSetup();
        buildManager(false);
        m_manager->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const&) {
            m_scheduled.push_back(std::move(run));
        });
    }
    // Runs what the loop has to run next; false when nothing waits.
    bool turn() {
        if (m_scheduled.empty()) return false;
        std::function<void()> const next = m_scheduled.front();
        m_scheduled.erase(m_scheduled.begin());
        next();
        return true;
    }
    std::vector<std::function<void()>> m_scheduled;
};

TEST_F(BackgroundResendTest, AStartsResendGoesInSlicesAndALaterTextAfterIt) {
    std::string const uri = startChat(*contact(1));
    constexpr std::size_t count = 2 * core::ConversationManager::st_resendSlice + 20;
    std::vector<long long> ids;
    for (std::size_t n = 0; n < count; ++n) {
        sendText(uri, "t" + std::to_string(n));
        ids.push_back(lastMessage().id);
    }
    m_sent.clear();
    uiTexts();

    m_manager->resendPendingTextMessages();
    EXPECT_TRUE(m_sent.empty()) << "nothing goes before the loop turns";
    EXPECT_EQ(count, m_manager->resending());
    ASSERT_TRUE(turn());
    EXPECT_GT(m_sent.size(), 0u);
    EXPECT_LE(m_sent.size(), core::ConversationManager::st_resendSlice);
    std::size_t const first = m_sent.size();

    // The UI is served between the slices: its text is stored and told now, and waits its turn.
    sendText(uri, "late");
    long long const late = lastMessage().id;
    EXPECT_EQ(first, m_sent.size());
    std::vector<std::string> const told = uiTexts();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](std::string const& text) {
        return text.find("\"listAdd\"") != std::string::npos && text.find("late") != std::string::npos;
    }));

    std::size_t turns = 1;
    while (turn()) ++turns;
    EXPECT_GE(turns, 3u);
    EXPECT_EQ(0u, m_manager->resending());
    ids.push_back(late);
    expectSentAgain(ids);
    EXPECT_EQ("late", decoded<im::TextMessage>(m_sent.back()).message());
    EXPECT_TRUE(
        m_log.contains(": Sent the " + std::to_string(count + 1) + " TextMessages of the resend in the background"));
    // With nothing going in the background, a text goes at once.
    m_sent.clear();
    sendText(uri, "now");
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_FALSE(turn());
}

// The resend meets a full disk: the first text's send is kept, and those after it are let go
// untried (its error said once), the store holding them; once it takes the first again the rest is
// taken again from the store and goes in slices, in order, and a text the UI sends meanwhile is
// stored and told at once and goes after them.
TEST_F(BackgroundResendTest, TextsKeptForTheStoreGoInSlicesAndALaterTextAfterThem) {
    std::string const uri = startChat(*contact(1));
    constexpr std::size_t count = 2 * core::ConversationManager::st_resendSlice + 20;
    std::vector<long long> ids;
    for (std::size_t n = 0; n < count; ++n) {
        sendText(uri, "t" + std::to_string(n));
        ids.push_back(lastMessage().id);
    }
    m_sent.clear();
    uiTexts();

    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "master.db");
    m_manager->resendUnreportedTextMessages();
    for (int turns = 0; turns < 10 && turn();) ++turns;
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(1u, m_manager->deliveryBacklog().kept());
    EXPECT_EQ(count - 1, m_manager->deliveryBacklog().letGo());
    EXPECT_TRUE(m_manager->deliveryBacklog().waiting());
    // Said once: the texts behind the first are not tried, nor the first again before a second.
    for (char const* error : {": Can't resend ", "orv::db::Executor: Error running statement"}) {
        std::vector<zel::slog::Record> const records = m_log.records();
        EXPECT_EQ(1, std::count_if(records.begin(), records.end(),
                                   [error](zel::slog::Record const& record) {
                                       return record.severity <= 3 && record.text.find(error) != std::string::npos;
                                   }))
            << error;
    }

    m_disk.clear();
    ASSERT_TRUE(turn());
    ASSERT_TRUE(turn());
    std::size_t const first = m_sent.size();
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, core::ConversationManager::st_resendSlice + 1);
    sendText(uri, "late");
    long long const late = lastMessage().id;
    EXPECT_EQ(first, m_sent.size()) << "the UI's text waits behind the kept ones";
    std::vector<std::string> const told = uiTexts();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](std::string const& text) {
        return text.find("\"listAdd\"") != std::string::npos && text.find("late") != std::string::npos;
    }));
    while (turn()) {
    }
    EXPECT_EQ(0u, m_manager->deliveryBacklog().kept());
    EXPECT_EQ(0u, m_manager->deliveryBacklog().letGo());
    ids.push_back(late);
    expectSentAgain(ids);
    EXPECT_EQ("late", decoded<im::TextMessage>(m_sent.back()).message());
    std::string const taken = std::to_string(count - 1);
    EXPECT_TRUE(m_log.contains("pav::core::DeliveryBacklog: Taking " + taken +
                               " texts' sends, delivery reports and dequeues again for the " + taken +
                               " texts' sends and delivery reports let go"));
}

// Past the cap, the reports the store can't take are let go, not the oldest dropped: once the kept
// ones are applied, the reports let go are applied again, and only they: no text goes again, so that
// a peer that cleared its chat gets none of it back; another chat's Sent text stays Sent, in the store
// and on the page, and a report that changes nothing tells the UI nothing.
TEST_F(BackgroundResendTest, ReportsPastTheCapAreAppliedAgainAndNothingElseGoes) {
    std::string const uri = startChat(*contact(1));
    std::vector<TextMessage> texts;
    for (int n = 0; n < 4; ++n) {
        sendText(uri, "r" + std::to_string(n));
        texts.push_back(lastMessage());
    }
    report(texts[0].packetId, orv::qmt::DeliveryInfo::Delivered);
    std::string const otherUri = startChat(*contact(2));
    sendText(otherUri, "other");
    TextMessage const other = lastMessage();
    report(other.packetId, orv::qmt::DeliveryInfo::Acked);
    ASSERT_EQ(State::Sent, TextMessage::lookupById(database(), other.id).state);
    m_sent.clear();
    uiTexts();
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "master.db");
    for (std::size_t n = 0; n < core::DeliveryBacklog::st_maxKept; ++n)
        report(texts[1 + n % 3].packetId, orv::qmt::DeliveryInfo::Acked);
    // Past the cap: the three texts' Delivered.
    for (std::size_t n = 1; n <= 3; ++n) report(texts[n].packetId, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(core::DeliveryBacklog::st_maxKept, m_manager->deliveryBacklog().kept());
    EXPECT_EQ(3u, m_manager->deliveryBacklog().letGo());
    EXPECT_TRUE(
        m_log.contains("pav::core::DeliveryBacklog: More than 10000 texts' sends and delivery reports kept; "
                       "letting go of those after them"));
    m_disk.clear();
    while (turn()) {
    }
    EXPECT_EQ(0u, m_manager->deliveryBacklog().kept());
    EXPECT_TRUE(m_sent.empty()) << "no text goes again: " << m_sent.size();
    for (std::size_t n = 0; n < 4; ++n)
        EXPECT_EQ(State::Delivered, TextMessage::lookupById(database(), texts[n].id).state) << n;
    TextMessage const otherAfter = TextMessage::lookupById(database(), other.id);
    EXPECT_EQ(State::Sent, otherAfter.state);
    EXPECT_EQ(other.packetId, otherAfter.packetId);
    // Each of the three told Sent once and Delivered once, however many reports; the other chat's
    // text not at all.
    std::vector<std::string> const told = uiTexts();
    EXPECT_EQ(6u, told.size());
    for (char const* status : {"\"status\":\"Sent\"", "\"status\":\"Delivered\""})
        EXPECT_EQ(3, std::count_if(told.begin(), told.end(),
                                   [&](std::string const& line) { return line.find(status) != std::string::npos; }))
            << status;
    EXPECT_TRUE(std::all_of(told.begin(), told.end(), [&](std::string const& line) {
        return line.find("\"id\":\"" + uri + "\"") != std::string::npos;
    }));
    EXPECT_TRUE(
        m_log.contains("pav::core::DeliveryBacklog: Taking 3 texts' sends, delivery reports and dequeues "
                       "again for the 3 texts' sends and delivery reports let go"));
}

// A text the transport lost the reports of goes again: one Sent stays Sent in the store and on the
// page, under its new datagram's id, whose Delivered it then takes.
TEST_F(BackgroundResendTest, ASentTextSentAgainStaysSent) {
    std::string const uri = startChat(*contact(1));
    sendText(uri, "sent");
    TextMessage const sent = lastMessage();
    report(sent.packetId, orv::qmt::DeliveryInfo::Acked);
    sendText(uri, "sending");
    TextMessage const sending = lastMessage();
    m_sent.clear();
    uiTexts();
    m_manager->resendUnreportedTextMessages();
    while (turn()) {
    }
    ASSERT_EQ(2u, m_sent.size());
    TextMessage const again = TextMessage::lookupById(database(), sent.id);
    EXPECT_EQ(State::Sent, again.state);
    EXPECT_EQ(m_sent[0].out.id, again.packetId);
    EXPECT_NE(sent.packetId, again.packetId);
    EXPECT_EQ(State::Sending, TextMessage::lookupById(database(), sending.id).state);
    std::vector<std::string> const told = uiTexts();
    EXPECT_TRUE(std::none_of(told.begin(), told.end(), [](std::string const& line) {
        return line.find("\"sent\"") != std::string::npos;
    })) << "a text that stays Sent is not told again";
    report(again.packetId, orv::qmt::DeliveryInfo::Acked);
    report(again.packetId, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(State::Delivered, TextMessage::lookupById(database(), sent.id).state);
}

TEST_F(ConversationManagerTest, broadcastToOlderAndNewerContacts) {
    auto const old = contact(1, 0x204);
    auto const newWithChat = contact(2, 0x205);
    auto const newWithout = contact(3, 0x300);
    std::string const oldChat = startChat(*old);
    std::string const newChat = startChat(*newWithChat);
    uiTexts();
    request("{\"to\":[\"" + old->uri().text() + "\",\"" + newWithChat->uri().text() + "\",\"" +
                newWithChat->uri().text() + "\",\"" + newWithout->uri().text() + "\",\"" + oldChat +
                "\"],\"text\":\"to all\",\"broadcast\":true}",
            [&](orv::json::parser::Object const& o) { m_manager->sendTextMessage(o, true); });
    ASSERT_EQ(2u, m_sent.size());
    // One message of the older contact's chat, then one multicast for the newer ones.
    EXPECT_EQ(std::vector<std::string>{"20000001"}, m_sent[0].out.pins);
    im::TextMessage const individual = decoded<im::TextMessage>(m_sent[0]);
    EXPECT_EQ("to all", individual.message());
    EXPECT_TRUE(individual.isBroadcast() && *individual.isBroadcast());
    EXPECT_TRUE(individual.convId());
    EXPECT_EQ((std::vector<std::string>{"20000002", "20000003"}), m_sent[1].out.pins);
    im::TextMessage const multicast = decoded<im::TextMessage>(m_sent[1]);
    EXPECT_EQ("to all", multicast.message());
    EXPECT_EQ(multicast.messageId(), *multicast.sequence());
    EXPECT_FALSE(multicast.convId());
    EXPECT_FALSE(multicast.participants());
    EXPECT_TRUE(m_log.contains(": Ignoring duplicate User URI="));
    EXPECT_TRUE(m_log.contains(": Ignoring non-User URI="));

    // History: the older one's message follows its send; the newer chat's entry takes the
    // multicast's outcome; no entry for the contact without a chat.
    EXPECT_EQ(1, count("TextMessages",
                       "Type = 2 and ConversationId = (select ConversationId from Conversations "
                       "where UriId = 'c" +
                           std::to_string(old->id()) + "')"));
    TextMessage const entry = lastMessage();
    EXPECT_EQ(*entry.conversationUri, data::Uri::parse(newChat));
    EXPECT_EQ(State::Sent, entry.state);
    EXPECT_EQ(2, count("TextMessages", "Type = 2"));
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ(0u, texts[4].find("{\"listChange\":{\"type\":\"message\",\"id\":\"" + newChat + "\""));
    EXPECT_NE(std::string::npos, texts[4].find("\"status\":\"Sent\""));
}

TEST_F(ConversationManagerTest, broadcastToOlderContactWithoutChatLeavesNoChat) {
    auto const old = contact(1, 0x100);
    request("{\"to\":[\"" + old->uri().text() + "\"],\"text\":\"t\",\"broadcast\":true}",
            [&](orv::json::parser::Object const& o) { m_manager->sendTextMessage(o, false); });
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_EQ(0, count("Conversations", "1"));
    EXPECT_TRUE(uiTexts().empty());
}

TEST_F(ConversationManagerTest, failedBroadcastFailsItsHistoryEntries) {
    auto const bob = contact(2);
    std::string const chat = startChat(*bob);
    m_sendResult = Limiter::QueueFull;
    request("{\"to\":[\"" + bob->uri().text() + "\"],\"text\":\"t\",\"broadcast\":true}",
            [&](orv::json::parser::Object const& o) { m_manager->sendTextMessage(o, false); });
    EXPECT_EQ(State::Failed, lastMessage().state);
    EXPECT_TRUE(m_log.contains(": Unable to send broadcast text message; result=QueueFull"));
}

TEST_F(ConversationManagerTest, startChat) {
    auto const ann = contact(1);
    startChat(*ann, "pavpim://conversation/first");
    std::vector<std::string> texts = uiTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find("{\"listAdd\":{\"type\":\"conversation\",\"elements\":[{\"conversationUri\":"
                                "\"pavpim://conversation/first\""));
    startChat(*ann, "pavpim://conversation/first");
    EXPECT_TRUE(uiTexts().empty());
    startChat(*ann, "pavpim://conversation/second");
    texts = uiTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(
        "{\"listRemove\":{\"type\":\"conversation\",\"elements\":[{\"conversationUri\":"
        "\"pavpim://conversation/first\"}]}}",
        texts[0]);
    EXPECT_EQ(0u, texts[1].find("{\"listAdd\":{\"type\":\"conversation\",\"elements\":[{\"conversationUri\":"
                                "\"pavpim://conversation/second\""));

    auto const bob = contact(2);
    request("{\"conversationUri\":\"pavpim://conversation/b\",\"invitee\":\"" + bob->uri().text() + "\"}",
            [&](orv::json::parser::Object const& o) { m_manager->startChat(o, Conversation::ChatType::Channel); });
    EXPECT_TRUE(m_log.contains(": Error handling JSON startChat object with conversationUri=pavpim://conversation/b"));
    EXPECT_TRUE(uiTexts().empty());
    EXPECT_THROW(
        request("{\"conversationUri\":\"pavpim://conversation/b\",\"invitee\":\"pavpim://conversation/c\"}",
                [&](orv::json::parser::Object const& o) { m_manager->startChat(o, Conversation::ChatType::Contact); }),
        orv::json::parser::exception);
}

TEST_F(ConversationManagerTest, removalBySyncId) {
    struct Case {
        char const* syncId;
        char const* removed;
    } const cases[] = {
        {"a?convID=pavpim%3A%2F%2Fconversation%2Fx&more=1", "[{\"conversationUri\":\"pavpim://conversation/x\"}]"},
        {"xy|convID=pavpim%3A%2F%2Fconversation%2Fy", "[{\"conversationUri\":\"pavpim://conversation/y\"}]"},
        {"convID=pavpim%3A%2F%2Fconversation%2Fz", nullptr},
        {"?convID=pavpim%3A%2F%2Fconversation%2Fz", nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.syncId);
        m_manager->removed.clear();
        m_manager->removeConversationBySyncId(c.syncId);
        if (c.removed) {
            EXPECT_EQ(std::vector<std::string>{c.removed}, m_manager->removed);
        } else {
            EXPECT_TRUE(m_manager->removed.empty());
        }
    }
}

TEST_F(ConversationManagerTest, typingBothWays) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    for (bool typing : {true, false, false}) {
        request(std::string("{\"conversationUri\":\"") + uri + "\",\"typing\":" + (typing ? "true" : "false") + "}",
                [&](orv::json::parser::Object const& o) { m_manager->sendTypingNotification(o); });
        im::NotificationDataBlob const blob = decoded<im::NotificationDataBlob>(m_sent.back());
        EXPECT_EQ(typing ? im::NotificationStatusCode::NotifTyping : im::NotificationStatusCode::NotifNotTyping,
                  blob.statusCode());
        EXPECT_EQ(localPin, *blob.fromPin());
        EXPECT_EQ(im::NotificationType::User, *blob.notifType());
        EXPECT_EQ(std::vector<std::string>{"20000001"}, m_sent.back().out.pins);
    }
    EXPECT_EQ(3u, m_sent.size());
    request("{\"conversationUri\":\"" + contact(2)->uri().text() + "\",\"typing\":true}",
            [&](orv::json::parser::Object const& o) { m_manager->sendTypingNotification(o); });
    EXPECT_EQ(3u, m_sent.size());
    EXPECT_TRUE(m_log.contains(": Error retrieving Contacts for conversationUri="));

    uiTexts();
    pav::core::ConversationManagerTestPeer(*m_manager).sendTypingToUi(data::Uri::parse(uri), ann->uri(), true);
    EXPECT_EQ((std::vector<std::string>{"{\"typingNotification\":{\"conversationUri\":\"" + uri + "\",\"userUri\":\"" +
                                        ann->uri().text() + "\",\"typing\":true}}"}),
              uiTexts());
}

TEST_F(ConversationManagerTest, inboundMessageEndsTypingAndRaisesNewMessage) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    sendText(uri);
    TextMessage const mine = lastMessage();
    report(mine.packetId, orv::qmt::DeliveryInfo::Delivered);
    Conversation chat = Conversation::lookupByUri(database(), data::Uri::parse(uri));
    data::Participant const her = data::Participant::lookupByUser(database(), chat, *ann);
    TextMessage const inbound(database(), chat, her, true, TextMessage::Type::Text, "yo", 77);
    uiTexts();
    m_profile->hasNewMessage = false;
    m_manager->processCollateralChanges(chat, inbound, false);
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ(0u, texts[0].find("{\"listAdd\":{\"type\":\"message\""));
    EXPECT_EQ(0u, texts[1].find("{\"typingNotification\":"));
    EXPECT_NE(std::string::npos, texts[1].find("\"typing\":false"));
    EXPECT_NE(std::string::npos, texts[2].find("\"status\":\"Read\""));
    EXPECT_EQ(0u, texts[3].find("{\"listChange\":{\"type\":\"global\""));
    EXPECT_EQ(State::Read, TextMessage::lookupById(database(), mine.id).state);

    // The flag is set now: a second message says nothing about it.
    TextMessage const again(database(), chat, her, true, TextMessage::Type::Text, "yo", 78);
    m_manager->processCollateralChanges(chat, again, false);
    EXPECT_EQ(2u, uiTexts().size());
}

TEST_F(ConversationManagerTest, messageLimitRemovesTrimmedAttachmentsFromTheUi) {
    auto const ann = contact(1);
    std::string const uri = startChat(*ann);
    Conversation chat = Conversation::lookupByUri(database(), data::Uri::parse(uri));
    data::Participant const her = data::Participant::lookupByUser(database(), chat, *ann);
    data::Location const location = data::Location::create(database(), "1.5", "2.5", {}, {}, {}, {}, {}, {}, {}, {});
    TextMessage const shared(database(), chat, her, true, TextMessage::Type::Location, "", location.id);
    for (int i = 0; i < 3; ++i) sendText(uri);
    uiTexts();
    sendText(uri);
    std::vector<std::string> const texts = uiTexts();
    ASSERT_LE(3u, texts.size());
    EXPECT_EQ("{\"listRemove\":{\"type\":\"location\",\"elements\":[{\"id\":" + std::to_string(location.id) + "}]}}",
              texts[0]);
    // The trimmed message leaves the chat the UI shows, before the new one comes.
    EXPECT_EQ("{\"listRemove\":{\"type\":\"message\",\"id\":\"" + uri + "\",\"elements\":[{\"id\":\"" +
                  std::to_string(shared.ordinal) + "\",\"conv\":\"" + shared.conversationUri->value() + "\"}]}}",
              texts[1]);
    EXPECT_EQ(0u, texts[2].find("{\"listAdd\":{\"type\":\"message\""));
    EXPECT_EQ(4, count("TextMessages", "1"));
    EXPECT_EQ(0, count("Locations", "1"));
    // A delivered text trimmed likewise (one not yet delivered stays).
    exec("update TextMessages set State = 4");
    sendText(uri);
    std::vector<std::string> const next = uiTexts();
    ASSERT_LE(2u, next.size());
    EXPECT_EQ("{\"listRemove\":{\"type\":\"message\",\"id\":\"" + uri + "\",\"elements\":[{\"id\":\"" +
                  std::to_string(shared.ordinal + 1) + "\",\"conv\":\"" + shared.conversationUri->value() + "\"}]}}",
              next[0]);
    EXPECT_EQ(0u, next[1].find("{\"listAdd\":{\"type\":\"message\""));
}

// The chat rows of the UI request dispatcher, each checked by what it leaves behind.
TEST_F(ConversationManagerTest, uiRequestsReachTheManager) {
    m_ui.setConversationManager(*m_manager);
    auto const ann = contact(1);
    std::string const uri = "pavpim://conversation/viaui";
    auto const ui = [&](std::string const& text) { m_ui.receive("client1", text); };

    ui("{\"startChat\":{\"conversationUri\":\"" + uri + "\",\"invitee\":\"" + ann->uri().text() + "\"}}");
    EXPECT_EQ(1, count("Conversations", "UriId = 'viaui'"));
    ui("{\"textMessage\":{\"to\":[\"" + uri + "\"],\"text\":\"a\"}}");
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ("a", decoded<im::TextMessage>(m_sent.back()).message());
    ui("{\"pingMessage\":{\"to\":[\"" + uri + "\"]}}");
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ("PING!!!", decoded<im::TextMessage>(m_sent.back()).message());
    report(m_sent.back().out.id, orv::qmt::DeliveryInfo::Error, 9u);
    ui("{\"resendTextMessage\":{\"conversationUri\":\"" + uri + "\",\"id\":\"2\"}}");
    ASSERT_EQ(3u, m_sent.size());
    EXPECT_EQ("PING!!!", decoded<im::TextMessage>(m_sent.back()).message());
    ui("{\"typingNotification\":{\"conversationUri\":\"" + uri + "\",\"typing\":true}}");
    ASSERT_EQ(4u, m_sent.size());
    EXPECT_EQ(im::NotificationStatusCode::NotifTyping, decoded<im::NotificationDataBlob>(m_sent.back()).statusCode());
    ui("{\"startChannelChat\":{\"conversationUri\":\"pavpim://conversation/chan\",\"invitee\":\"" + ann->uri().text() +
       "\"}}");
    EXPECT_TRUE(m_log.contains("Cannot start a channel chat with user without a channelIdIdent"));
    // A JSON error of a handler is the dispatcher's to report.
    ui("{\"startChat\":{\"conversationUri\":\"" + ann->uri().text() + "\",\"invitee\":\"" + ann->uri().text() + "\"}}");
    EXPECT_TRUE(m_log.contains(": Error parsing JSON message: "));
}

TEST_F(ConversationManagerTest, internalSendIsAnnouncedOnceWithItsOutcome) {
    auto const ann = contact(1);
    m_sendResult = Limiter::QueueFull;
    m_manager->sendInternalTextMessage("20000001", "from the app");
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(State::Failed, lastMessage().state);
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u, texts[0].find("{\"listAdd\":{\"type\":\"message\""));
    EXPECT_NE(std::string::npos, texts[0].find("\"status\":\"Failed\""));
    EXPECT_EQ(0u, texts[1].find("{\"listAdd\":{\"type\":\"conversation\""));

    m_manager->sendInternalTextMessage("20000099", "to nobody");
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_TRUE(m_log.contains(": Error sending textMessage: "));
}

}  // namespace
}  // namespace pav::test
