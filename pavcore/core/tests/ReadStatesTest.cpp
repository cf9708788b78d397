// Read states over the conversation manager, a real store and the server link: a peer's read
// receipts and typing notices, and the UI's "messageStatus" with the one receipt it sends back.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/data/ChannelInvitation.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/tests/FileTransferSetup.h"
#include "pavcore/core/tests/PresenceFixture.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "runtime/db/Batch.h"
#include "runtime/db/Transaction.h"
#include "testing/FaultyVfs.h"
#include "testing/StoreCalls.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using data::Conversation;
using data::TextMessage;
using State = data::TextMessage::State;
using Type = data::TextMessage::Type;

std::string const annPin = "20000001";
std::string const bobPin = "20000002";

class ReadStatesTest : public PresenceFixture {
protected:
    void SetUp() override {
        PresenceFixture::SetUp();
        m_core = std::make_unique<ManagerCore>(*this);
        m_manager = &m_core->manager;
        m_dbUi->setConversationManager(*m_manager);
        m_ann = std::make_unique<data::User>(database(), addUser("1001", {annPin.c_str()}));
        addContact(m_ann->id());
        m_bob = std::make_unique<data::User>(database(), addUser("1002", {bobPin.c_str()}));
        addContact(m_bob->id());
        std::unique_ptr<data::Participant> remote;
        m_chat = std::make_unique<Conversation>(
            Conversation::openOneToOne(database(), *m_ann, Conversation::ChatType::Contact,
                                       data::Uri::parse("pavpim://conversation/withann"), &remote));
        m_annInChat = std::move(remote);
        m_local = std::make_unique<data::Participant>(data::Participant::addLocalUser(database(), *m_chat));
        ASSERT_TRUE(m_chat->externalId);
    }
    void TearDown() override {
        m_annInChat.reset();
        m_local.reset();
        m_chat.reset();
        m_ann.reset();
        m_bob.reset();
        m_manager = nullptr;
        m_core.reset();
        PresenceFixture::TearDown();
    }
    // A stored message of the chat with the given state; its id.
    std::int64_t store(bool inbound, State::type state, Type::type type = Type::Text) {
        data::Participant const& writer = inbound ? *m_annInChat : *m_local;
        std::int64_t id = 0;
        if (type == Type::Text) {
            id = TextMessage(database(), *m_chat, writer, inbound, type, "words", ++m_nextExternal).id;
        } else {
            data::Location const location =
                data::Location::create(database(), "1.5", "2.5", {}, {}, {}, {}, {}, {}, {}, {});
            id = TextMessage(database(), *m_chat, writer, inbound, type, "", location.id).id;
        }
        exec("update TextMessages set State = " + std::to_string(state) +
             " where TextMessageId = " + std::to_string(id));
        return id;
    }
    State::type stateOf(std::int64_t id) { return TextMessage::lookupById(database(), id).state; }
    void receipt(std::string const& pin, std::int32_t messageId, std::string const& convId) {
        m_manager->receiveReadReceipt(im::ReadReceipt(messageId, convId), pin);
    }
    void typing(std::string const& pin, bool on, boost::optional<std::string> const& convId) {
        m_manager->receiveTypingNotification(im::NotificationDataBlob(on ? im::NotificationStatusCode::NotifTyping
                                                                         : im::NotificationStatusCode::NotifNotTyping,
                                                                      boost::none, boost::none, convId),
                                             pin);
    }
    void messageStatus(std::string const& id, std::string const& status = "Read",
                       std::string const& uri = "pavpim://conversation/withann") {
        m_dbUi->receive("ui", "{\"messageStatus\":{\"conversationUri\":\"" + uri + "\",\"id\":\"" + id +
                                  "\",\"status\":\"" + status + "\"}}");
    }
    static std::size_t occurrences(std::string const& text, std::string const& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    // The manager and its transfer manager hold each other, as the service wires them.
    struct ManagerCore {
        explicit ManagerCore(ReadStatesTest& test)
            : setup(test.m_dir.file("transfers")),
              transfers(test.m_loop, *test.m_profile, test.database(), {}, *test.m_link, *test.m_dbUi, manager,
                        *test.m_ids, setup.images, setup.config),
              manager(test.database(), core::ConversationManager::MessageMetric(), *test.m_link, *test.m_dbUi,
                      transfers, *test.m_profile, *test.m_ids, false) {}
        FileTransferSetup setup;
        core::FileTransferManager transfers;
        core::ConversationManager manager;
    };
    std::unique_ptr<ManagerCore> m_core;
    core::ConversationManager* m_manager = nullptr;
    std::unique_ptr<data::User> m_ann;
    std::unique_ptr<data::User> m_bob;
    std::unique_ptr<Conversation> m_chat;
    std::unique_ptr<data::Participant> m_annInChat;
    std::unique_ptr<data::Participant> m_local;
    std::int64_t m_nextExternal = 500;
};

TEST_F(ReadStatesTest, receiptMarksTheMessageAndEarlierDeliveredOnes) {
    std::int64_t const sent = store(false, State::Sent);
    std::int64_t const first = store(false, State::Delivered);
    std::int64_t const second = store(false, State::Delivered);
    std::int64_t const third = store(false, State::Delivered);
    std::int32_t const externalId = *TextMessage::lookupById(database(), third).externalId;
    uiTexts();
    receipt(annPin, externalId, *m_chat->externalId);
    EXPECT_EQ(State::Sent, stateOf(sent));
    for (std::int64_t id : {first, second, third}) EXPECT_EQ(State::Read, stateOf(id));
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find("{\"listChange\":{\"type\":\"message\",\"id\":\"pavpim://conversation/withann\""));
    EXPECT_EQ(3u, occurrences(texts[0], "\"status\":\"Read\""));
    // Again: nothing.
    receipt(annPin, externalId, *m_chat->externalId);
    EXPECT_TRUE(uiTexts().empty());
}

TEST_F(ReadStatesTest, receiptsFromOutsidersChangeNothing) {
    std::int64_t const mine = store(false, State::Delivered);
    std::int32_t const externalId = *TextMessage::lookupById(database(), mine).externalId;
    uiTexts();
    // A contact who is no participant of the chat, a stranger, an unknown PIN.
    std::string const strangerPin = "20000051";
    addUser("2051", {strangerPin.c_str()});
    for (std::string const& pin : {bobPin, strangerPin, std::string("20000099")}) {
        receipt(pin, externalId, *m_chat->externalId);
        EXPECT_EQ(State::Delivered, stateOf(mine)) << pin;
    }
    EXPECT_TRUE(uiTexts().empty());
    // An unknown conversation id with an ordinary message of the sender's chats.
    receipt(annPin, externalId, "nosuchconversation");
    EXPECT_EQ(State::Delivered, stateOf(mine));
    EXPECT_TRUE(m_log.contains(" from unknown participant=" + annPin + " or unknown conversation externalId=nosuch"));
}

TEST_F(ReadStatesTest, receiptForAChannelInvitationFindsItsChat) {
    std::int64_t const before = store(false, State::Delivered);
    data::ChannelInvitation const invitation(database(), "channel1", 4711, boost::none, false);
    TextMessage const sent =
        TextMessage::createChannelInvitation(database(), *m_chat, *m_local, false, invitation.id(), 4711);
    exec("update TextMessages set State = 4 where TextMessageId = " + std::to_string(sent.id));
    uiTexts();
    receipt(annPin, 4711, "unknown");
    EXPECT_EQ(State::Read, stateOf(sent.id));
    EXPECT_EQ(State::Read, stateOf(before));
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find("{\"listChange\":{\"type\":\"message\",\"id\":\"pavpim://conversation/withann\""));
    EXPECT_EQ(2u, occurrences(texts[0], "\"status\":\"Read\""));
}

TEST_F(ReadStatesTest, typingFromPeers) {
    std::string const typingOn =
        "{\"typingNotification\":{\"conversationUri\":\"pavpim://conversation/withann\","
        "\"userUri\":\"" +
        m_ann->uri().text() + "\",\"typing\":true}}";
    uiTexts();
    typing(annPin, true, m_chat->externalId);
    typing(annPin, false, m_chat->externalId);
    typing(annPin, true, boost::none);
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(typingOn, texts[0]);
    EXPECT_NE(std::string::npos, texts[1].find("\"typing\":false"));
    EXPECT_EQ(typingOn, texts[2]);

    // Not a participant, not a contact: dropped.
    typing(bobPin, true, m_chat->externalId);
    addUser("2051", {"20000051"});
    typing("20000051", true, m_chat->externalId);
    EXPECT_TRUE(uiTexts().empty());
    // A participant who left.
    m_annInChat->deactivate();
    typing(annPin, true, m_chat->externalId);
    EXPECT_TRUE(m_log.contains(": Ignoring typing notification for not-active "));
    // A hidden one-to-one chat.
    m_annInChat->activate();
    ASSERT_TRUE(Conversation::hide(database(), m_chat->id));
    typing(annPin, true, boost::none);
    EXPECT_TRUE(m_log.contains(": Ignoring typing notification for hidden "));

    EXPECT_TRUE(uiTexts().empty());
}

TEST_F(ReadStatesTest, messageStatusMarksInboundAndSendsOneReceipt) {
    for (int i = 0; i < 3; ++i) store(false, State::Delivered);
    std::int64_t const outbound = store(false, State::Delivered);
    std::int64_t const five = store(true, State::Delivered);
    std::int64_t const six = store(true, State::Delivered);
    std::int64_t const seven = store(true, State::Delivered, Type::Location);
    TextMessage const sixth = TextMessage::lookupById(database(), six);
    EXPECT_EQ(5u, TextMessage::lookupById(database(), five).ordinal);
    data::Profile::EventFlags flags;
    flags.hasNewMessage = true;
    ASSERT_TRUE(m_profile->updateEventFlags(flags));
    uiTexts();
    m_sent.clear();

    // Refused: a status other than "Read", an ordinal that is no inbound message, a bad URI.
    messageStatus("8", "read");
    EXPECT_TRUE(m_log.contains(": Invalid status \"read\" in JSON messageStatus; ignoring."));
    messageStatus(std::to_string(TextMessage::lookupById(database(), outbound).ordinal));
    messageStatus("8", "Read", "pavpim://bogus/x");
    messageStatus("-1");
    for (std::int64_t id : {five, six, seven}) EXPECT_EQ(State::Delivered, stateOf(id));
    EXPECT_TRUE(uiTexts().empty());
    EXPECT_TRUE(m_sent.empty());

    messageStatus(std::to_string(TextMessage::lookupById(database(), seven).ordinal));
    for (std::int64_t id : {five, six, seven}) EXPECT_EQ(State::Read, stateOf(id));
    ASSERT_EQ(1u, m_sent.size());
    im::ReadReceipt const sentReceipt = decoded<im::ReadReceipt>(m_sent[0]);
    EXPECT_EQ(*sixth.externalId, sentReceipt.messageId());
    EXPECT_EQ(*m_chat->externalId, sentReceipt.convId());
    EXPECT_EQ(std::vector<std::string>{annPin}, m_sent[0].out.pins);
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(3u, occurrences(texts[0], "\"status\":\"Read\""));
    EXPECT_EQ("{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"hasNewMessage\",\"value\":false}]}}",
              texts[1]);

    // Nothing left: nothing sent.
    messageStatus(std::to_string(TextMessage::lookupById(database(), seven).ordinal));
    EXPECT_TRUE(uiTexts().empty());
    EXPECT_EQ(1u, m_sent.size());
}

TEST_F(ReadStatesTest, failedInboundIsNeverMarked) {
    std::int64_t const failed = store(true, State::Failed);
    std::int64_t const later = store(true, State::Delivered);
    messageStatus(std::to_string(TextMessage::lookupById(database(), later).ordinal));
    EXPECT_EQ(State::Failed, stateOf(failed));
    EXPECT_EQ(State::Read, stateOf(later));
}

TEST_F(ReadStatesTest, noReceiptInAConferenceOrWithoutExternalIds) {
    std::int64_t const inbound = store(true, State::Delivered);
    exec("update Conversations set IsConference = 1");
    messageStatus(std::to_string(TextMessage::lookupById(database(), inbound).ordinal));
    EXPECT_EQ(State::Read, stateOf(inbound));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_log.contains("read receipt"));

    exec("update Conversations set IsConference = 0, ExternalId = null");
    std::int64_t const again = store(true, State::Delivered);
    messageStatus(std::to_string(TextMessage::lookupById(database(), again).ordinal));
    EXPECT_EQ(State::Read, stateOf(again));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains(": Can't send read receipt for "));
}

// The read mark counted on the store's file: the FaultyVfs, made before the fixture opens the
// store, counts what reaches it.
class ReadMarkCommitsTest : public ReadStatesTest {
protected:
    pav::testing::FaultyVfs m_disk;
};

// The first mark of a chat whose history no pav showed (the big phones' 2,464 unread texts): the
// texts are marked in one statement, and the request is one commit, as the core's batch takes it.
TEST_F(ReadMarkCommitsTest, firstMarkOfALongHistoryIsOneWriteAndOneCommit) {
    constexpr int unread = 2464;
    std::int64_t newest = 0;
    {
        orv::db::Transaction history(database().m_database);
        for (int i = 0; i < unread; ++i) newest = store(i % 3 != 0, State::Delivered);
        newest = store(true, State::Delivered);
        history.commit();
    }
    std::size_t const inbound = std::size_t(number("select count(*) from TextMessages where IsInbound = 1"));
    orv::db::Batch batch(database().m_database);
    m_dbUi->setBatch(&batch);
    uiTexts();
    m_sent.clear();
    pav::testing::StoreCalls const calls(database().m_database.handle(), database().m_database.path());
    {
        orv::db::Batch::Turn const turn(&batch);
        messageStatus(std::to_string(TextMessage::lookupById(database(), newest).ordinal));
    }
    EXPECT_EQ(0, number("select count(*) from TextMessages where IsInbound = 1 and State != 5"));
    EXPECT_EQ(1, calls.commits());
    EXPECT_EQ(4, calls.syncs()) << "the commit's own syncs: the transaction kept its pages to its commit";
    int cached = 0;
    int highest = 0;
    sqlite3_db_status(database().m_database.handle(), SQLITE_DBSTATUS_CACHE_USED, &cached, &highest, 0);
    EXPECT_LE(cached, orv::db::Database::st_spillPages * 4096) << "the mark's pages were let go after its commit";
    EXPECT_LE(calls.writes(), 3) << "the texts' one statement, not one a text";
    std::size_t told = 0;
    for (std::string const& text : uiTexts()) told += occurrences(text, "\"status\":\"Read\"");
    EXPECT_EQ(inbound, told);
    EXPECT_EQ(1u, m_sent.size());
    m_dbUi->setBatch(nullptr);
}

// The other side's first receipt after as long a history: its Delivered texts marked in one
// statement and one commit.
TEST_F(ReadMarkCommitsTest, receiptOfALongHistoryIsOneWriteAndOneCommit) {
    std::int64_t newest = 0;
    {
        orv::db::Transaction history(database().m_database);
        for (int i = 0; i < 2464; ++i) newest = store(i % 3 == 0, State::Delivered);
        newest = store(false, State::Delivered);
        history.commit();
    }
    std::int32_t const externalId = *TextMessage::lookupById(database(), newest).externalId;
    pav::testing::StoreCalls const calls(database().m_database.handle(), database().m_database.path());
    receipt(annPin, externalId, *m_chat->externalId);
    EXPECT_EQ(0, number("select count(*) from TextMessages where IsInbound = 0 and State != 5"));
    EXPECT_EQ(1, calls.commits());
    EXPECT_LE(calls.writes(), 2) << "the texts' one statement and the target's, not one a text";
}

}  // namespace
}  // namespace pav::test
