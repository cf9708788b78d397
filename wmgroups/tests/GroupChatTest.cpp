// Two simulated phones with their chat, typing, contact, globals and notification managers: chat
// messages and conversations replicate, unread marks rise only for content newer than the own
// joining, clear and delete epochs hide older messages, lifetimes expire, typers time out.
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Scalar.h"
#include "testing/FaultyVfs.h"
#include "testing/LoopRunner.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/Const.h"

#include "runtime/db/Database.h"

#include <sqlite3.h>

#include <algorithm>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using Json = orv::json::parser::Value;

std::string const& st_general = utils::Const::GeneralDiscussion;

class GroupChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_groupA = createGroup(a, "Team");
        ASSERT_NE(0u, m_groupA);
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        settle();
        a.m_ui.clear();
        b.m_ui.clear();
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    static std::uint32_t createGroup(GroupPhone& phone, std::string const& name) {
        return phone.createGroup(name, R"(,"description":"about")");
    }
    static std::string uri(std::uint32_t id) { return data::Group::makeUri(id); }
    static std::string chat(std::uint32_t id, std::string const& name = st_general) {
        return data::GroupConversation::generateConversationUri(id, name);
    }
    // The elements of the last UI message of that kind and type (of a listAll: of its chunks).
    static Json lastElements(GroupPhone& phone, std::string const& kind, std::string const& type) {
        return Json::parse(elementsOf(phone.m_ui, kind, type));
    }
    static std::string listId(std::string const& json, std::string const& kind) {
        Json const parsed = Json::parse(json);
        auto const& body = parsed.asObject().get(kind).asObject();
        auto const id = body.find("id");
        return id == body.end() ? std::string() : id->value->asString();
    }
    std::size_t rows(GroupPhone& phone, std::uint32_t groupId, std::string const& table) {
        std::vector<database::DatabaseManager::RecordPtr> records;
        phone.m_database->getRecords(groupId, table, records);
        return records.size();
    }
    bool send(std::string const& text, std::string const& name = st_general) {
        return a.m_chats->sendChatMessage(chat(m_groupA, name), text, core::RequestContext());
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    // Before the phones open their stores; it fails nothing until a test asks.
    pav::testing::FaultyVfs m_disk;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(GroupChatTest, MessageReachesBWithItsKeyAndRaisesUnreadMarksOnlyAfterJoining) {
    ASSERT_TRUE(b.m_database->tableExists(m_groupB, Names::Conversation + st_general));
    // Sent at B's join time: shown, but not newer than the joining, so no mark.
    ASSERT_TRUE(send("hello"));
    auto const stored = a.record(m_groupA, Names::Conversation + st_general, "18bcfe56800/0a0a0a0a");
    ASSERT_TRUE(stored);
    EXPECT_EQ("hello", *stored->m_string);
    ASSERT_EQ(1u, a.uiMessages("listAdd", "groupMessage").size());
    settle();
    ASSERT_TRUE(b.record(m_groupB, Names::Conversation + st_general, "18bcfe56800/0a0a0a0a"));
    auto const added = b.uiMessages("listAdd", "groupMessage");
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(chat(m_groupB), listId(added[0], "listAdd"));
    Json const message = lastElements(b, "listAdd", "groupMessage");
    EXPECT_EQ("18bcfe56800/0a0a0a0a", message.asArray()[0].asObject().get("messageId").asString());
    EXPECT_EQ("1700000000", message.asArray()[0].asObject().get("timestamp").asString());
    EXPECT_TRUE(message.asArray()[0].asObject().get("incoming").asScalar().asBool());
    EXPECT_FALSE(b.m_database->getNotification(chat(m_groupB), m_groupB));
    EXPECT_FALSE(b.m_database->hasGlobalSplat("CHATS"));

    // One second later: the conversation, the lobby tile, the group and "CHATS" are marked.
    a.m_now += 1000;
    b.m_ui.clear();
    ASSERT_TRUE(send("again"));
    settle();
    EXPECT_EQ(1u, b.uiMessages("listAdd", "groupMessage").size());
    EXPECT_TRUE(b.m_database->getNotification(chat(m_groupB), m_groupB));
    EXPECT_TRUE(b.m_database->getNotification(uri(m_groupB) + "/GROUPLOBBYCHAT", m_groupB));
    EXPECT_TRUE(b.m_database->getNotification(uri(m_groupB), m_groupB));
    EXPECT_TRUE(b.m_database->hasGlobalSplat("CHATS"));
    auto const changed = b.uiMessages("listChange", "groupConversation");
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(uri(m_groupB), listId(changed.back(), "listChange"));
    Json const conversation = lastElements(b, "listChange", "groupConversation");
    EXPECT_TRUE(conversation.asArray()[0].asObject().get("isUpdated").asScalar().asBool());
    EXPECT_EQ("again", conversation.asArray()[0].asObject().get("latestMessage").asString());
    Json const global = lastElements(b, "listChange", "global");
    ASSERT_EQ(1u, global.asArray().size());
    auto const& unseen = global.asArray()[0].asObject().get("value").asObject();
    EXPECT_TRUE(unseen.get("chats").asScalar().asBool());
    EXPECT_FALSE(unseen.get("pictures").asScalar().asBool());

    // A third message still refreshes the conversation's list entry; nothing is marked twice.
    a.m_now += 1000;
    b.m_ui.clear();
    ASSERT_TRUE(send("third"));
    settle();
    EXPECT_EQ(1u, b.uiMessages("listChange", "groupConversation").size());
    EXPECT_TRUE(a.m_database->getNotification(chat(m_groupA), m_groupA) == false);

    // Clearing the mark on B takes the lobby, group and "CHATS" marks with it.
    auto const group = b.m_database->getGroup(m_groupB);
    auto conversationB = b.m_chats->getConversationByUri(chat(m_groupB));
    ASSERT_TRUE(conversationB);
    b.m_notifier.calls.clear();
    EXPECT_TRUE(b.m_notifications->clearConversationSplat(*group, *conversationB));
    EXPECT_FALSE(b.m_database->hasGroupNotifications(m_groupB));
    EXPECT_FALSE(b.m_database->hasGlobalSplat("CHATS"));
    EXPECT_EQ(std::vector<std::string>{"cancel"}, b.m_notifier.calls);
}

// What a restart of the phone would find: the stored copies of that text and the outgoing
// datagrams, or "" while a transaction is open (the file holds neither of its changes then).
std::string committedCounts(GroupPhone& phone, std::uint32_t groupId, std::string const& text) {
    if (!sqlite3_get_autocommit(phone.m_database->database().handle())) return "";
    std::vector<database::DatabaseManager::RecordPtr> records;
    phone.m_database->getRecords(groupId, Names::Conversation + st_general, records);
    std::size_t const copies = std::count_if(records.begin(), records.end(), [&](auto const& record) {
        return record->m_string && *record->m_string == text;
    });
    database::PersistedInterface::Messages datagrams;
    phone.m_database->getUnsentMessages("TUQD", datagrams, boost::none, boost::none);
    return std::to_string(copies) + " " + std::to_string(datagrams.size());
}

TEST_F(GroupChatTest, ATextIsNeverStoredWithoutItsDatagramToTheMembers) {
    // A stop may come at any moment of the send: at each reading of A's clock, what a restart would
    // find is either neither the text nor its datagram, or both.
    std::string const before = committedCounts(a, m_groupA, "atomic-text");
    ASSERT_EQ('0', before.at(0)) << before;
    std::size_t const datagramsBefore = std::stoul(before.substr(2));
    std::vector<std::string> seen;
    a.m_onClock = [&] {
        std::string const counts = committedCounts(a, m_groupA, "atomic-text");
        if (!counts.empty() && (seen.empty() || seen.back() != counts)) seen.push_back(counts);
    };
    ASSERT_TRUE(send("atomic-text"));
    a.m_onClock = nullptr;
    ASSERT_FALSE(seen.empty());
    for (std::string const& counts : seen) {
        if (counts.at(0) != '0') {
            EXPECT_GT(std::stoul(counts.substr(2)), datagramsBefore) << counts;
        }
    }
    EXPECT_EQ('1', committedCounts(a, m_groupA, "atomic-text").at(0));
    settle();
    EXPECT_TRUE(b.record(m_groupB, Names::Conversation + st_general, "18bcfe56800/0a0a0a0a"));
}

TEST_F(GroupChatTest, AGroupIsMadeWithItsGeneralDiscussion) {
    a.m_ui.clear();
    a.request(R"({"groupCreateNew":{"name":"Club","localizedGeneralDiscussionConversationName":"Allgemein"}})");
    Json const added = lastElements(a, "listAdd", "groupConversation");
    ASSERT_EQ(1u, added.asArray().size());
    auto const& general = added.asArray()[0].asObject();
    EXPECT_EQ(utils::Const::ZeroWidthSpace + "Allgemein", general.get("name").asString());
    EXPECT_TRUE(general.get("generalDiscussion").asScalar().asBool());
    EXPECT_EQ("3 days", general.get("keepMessagesFor").asString());
    // The new chat's flag only asks for administrator rights; a deletion counts the chats and refuses.
    EXPECT_TRUE(general.get("canDelete").asScalar().asBool());
    EXPECT_FALSE(a.m_chats->handleDeleteConversationRequest(general.get("uri").asString(), core::RequestContext()));
    // B's copy came with the group's tables.
    core::ChatManager::Conversations conversations;
    ASSERT_TRUE(b.m_chats->listConversations(m_groupB, conversations));
    ASSERT_EQ(1u, conversations.size());
    EXPECT_TRUE(conversations[0]->isGeneralDiscussion());
}

TEST_F(GroupChatTest, StartUpPingReplacesQueuedPings) {
    a.m_sender->sendPingMessages();
    database::PersistedInterface::Messages queued;
    ASSERT_TRUE(a.m_database->getUnsentMessages("TUQD", queued, std::string("PING"), boost::none));
    ASSERT_EQ(1u, queued.size());
    std::uint32_t const old = queued[0]->id;
    LogCapture log;
    a.pro_sendPing();
    EXPECT_TRUE(log.contains("TUQ::core::Core::pro_sendPing"));
    queued.clear();
    ASSERT_TRUE(a.m_database->getUnsentMessages("TUQD", queued, std::string("PING"), boost::none));
    ASSERT_EQ(1u, queued.size());
    EXPECT_NE(old, queued[0]->id);
    settle();
    EXPECT_TRUE(log.contains("TUQ::sync::GroupSyncReceiver <Ping/> ignored (from 0a0a0a0a)"));
}

TEST_F(GroupChatTest, EmptyTextAndUnknownConversationSendNothing) {
    std::size_t const sent = m_air.sent;
    EXPECT_TRUE(send(""));
    EXPECT_FALSE(send("x", "No Such Chat"));
    EXPECT_EQ(sent, m_air.sent);
    EXPECT_EQ(0u, rows(a, m_groupA, Names::Conversation + st_general));
    EXPECT_TRUE(a.uiMessages("listAdd", "groupMessage").empty());
}

// A record's key is its time and its author's PIN: two texts written in one millisecond each take
// a millisecond of their own, and both are stored and reach B.
TEST_F(GroupChatTest, TwoTextsInOneMillisecondAreBothStoredAndDelivered) {
    ASSERT_TRUE(send("first"));
    ASSERT_TRUE(send("second"));
    EXPECT_TRUE(a.record(m_groupA, Names::Conversation + st_general, "18bcfe56800/0a0a0a0a"));
    EXPECT_TRUE(a.record(m_groupA, Names::Conversation + st_general, "18bcfe56801/0a0a0a0a"));
    settle();
    EXPECT_EQ(2u, rows(a, m_groupA, Names::Conversation + st_general));
    EXPECT_EQ(2u, rows(b, m_groupB, Names::Conversation + st_general));
    EXPECT_EQ(2u, b.uiMessages("listAdd", "groupMessage").size());
}

// A text the service can't keep (a full disk, no such chat) goes nowhere, and the UI hears why,
// with the text, so that the user can send it again.
TEST_F(GroupChatTest, ATextThatIsNotKeptIsRefusedToTheUi) {
    std::size_t const sent = m_air.sent;
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "");
    EXPECT_FALSE(send("lost?"));
    m_disk.clear();
    EXPECT_FALSE(send("x", "No Such Chat"));
    EXPECT_EQ(sent, m_air.sent);
    EXPECT_EQ(0u, rows(a, m_groupA, Names::Conversation + st_general));
    std::vector<std::string> refusals;
    for (std::string const& json : a.m_ui)
        if (json.find("\"groupMessageError\"") != std::string::npos) refusals.push_back(json);
    ASSERT_EQ(2u, refusals.size());
    EXPECT_NE(std::string::npos, refusals[0].find("\"message\":\"lost?\",\"error\":\"StorageFull\"")) << refusals[0];
    EXPECT_NE(std::string::npos, refusals[1].find("\"message\":\"x\",\"error\":\"NotFound\"")) << refusals[1];
    ASSERT_TRUE(send("kept"));
    EXPECT_EQ(1u, rows(a, m_groupA, Names::Conversation + st_general));
}

// A member whose disk fails to read still holds the group: the text is answered not delivered,
// so that it comes again, no Nack goes back, and the text is taken once the disk reads.
TEST_F(GroupChatTest, AReadErrorAtTheReceiverIsNoMissingGroup) {
    LogCapture log;
    ASSERT_TRUE(send("while B's disk fails"));
    ASSERT_EQ(1u, m_air.flying.size());
    Air::Datagram const datagram = m_air.flying.front();
    m_air.flying.pop_front();
    orv::qmt::MessageIn in;
    in.id = 1;
    in.data = datagram.payload.data();
    in.size = std::uint32_t(datagram.payload.size());
    in.from = orv::qmt::Endpoint(datagram.from, "");
    sqlite3_db_release_memory(b.m_database->database().handle());
    m_disk.fail(pav::testing::FaultyVfs::Calls::Read, b.m_database->database().path());
    EXPECT_EQ(orv::qmt::ReceiveResult::NotDelivered, b.m_connection->receivedMessage(in));
    m_disk.clear();
    EXPECT_GT(m_disk.failures(), 0);
    EXPECT_TRUE(m_air.flying.empty()) << "B answered";
    EXPECT_FALSE(log.contains("cannot find group"));
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, b.m_connection->receivedMessage(in));
    settle();
    EXPECT_EQ(1u, rows(b, m_groupB, Names::Conversation + st_general));
}

TEST_F(GroupChatTest, HistoryOlderThanTheJoiningIsAnnouncedOnceAfterOneSecond) {
    a.m_now -= 60000;
    ASSERT_TRUE(send("before you came"));
    a.m_now += 1000;
    ASSERT_TRUE(send("still before"));
    settle();
    EXPECT_EQ(2u, rows(b, m_groupB, Names::Conversation + st_general));
    EXPECT_TRUE(b.uiMessages("listAdd", "groupMessage").empty());
    EXPECT_EQ(1u, b.m_chats->staleConversations());
    EXPECT_FALSE(b.m_database->getNotification(chat(m_groupB), m_groupB));
    std::size_t pending = 0;
    for (auto const& task : b.m_timers)
        if (task->m_name == "ChatManager_sortChats" && !task->m_cancelled) {
            ++pending;
            EXPECT_EQ(boost::posix_time::seconds(1), task->m_interval);
        }
    EXPECT_EQ(1u, pending);
    EXPECT_EQ(1u, b.fireTimers("ChatManager_sortChats"));
    auto const all = b.uiMessages("listAll", "groupMessage");
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(chat(m_groupB), listId(all[0], "listAll"));
    EXPECT_EQ(2u, lastElements(b, "listAll", "groupMessage").asArray().size());
    EXPECT_EQ(0u, b.m_chats->staleConversations());
    // The conversation's entry under the group's list shows the newest of the history, as its chat.
    auto const entries = b.uiMessages("listChange", "groupConversation");
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(uri(m_groupB), listId(entries[0], "listChange"));
    Json const entry = lastElements(b, "listChange", "groupConversation");
    ASSERT_EQ(1u, entry.asArray().size());
    EXPECT_EQ("still before", entry.asArray()[0].asObject().get("latestMessage").asString());
}

TEST_F(GroupChatTest, SecondConversationChangesTheFirstThenDeletionLeavesOneThatCannotGo) {
    ASSERT_TRUE(a.m_chats->createConversation(uri(m_groupA), "Plans", core::RequestContext(), true));
    auto const changes = a.uiMessages("listChange", "groupConversation");
    auto const adds = a.uiMessages("listAdd", "groupConversation");
    ASSERT_EQ(1u, changes.size());
    ASSERT_EQ(1u, adds.size());
    EXPECT_TRUE(lastElements(a, "listChange", "groupConversation")
                    .asArray()[0]
                    .asObject()
                    .get("canDelete")
                    .asScalar()
                    .asBool());
    EXPECT_EQ("f731400", *a.record(m_groupA, Names::MetadataPrefix + Names::Conversation + "Plans", ".TTL")->m_string);
    settle();
    ASSERT_TRUE(b.m_database->tableExists(m_groupB, Names::Conversation + "Plans"));
    EXPECT_FALSE(b.uiMessages("listAdd", "groupConversation").empty());

    // B is no administrator: its delete is refused.
    EXPECT_FALSE(b.m_chats->handleDeleteConversationRequest(chat(m_groupB, "Plans"), core::RequestContext()));

    // A message written on B after A's deletion keeps the conversation there.
    a.m_now += 5000;
    ASSERT_TRUE(send("old plan", "Plans"));
    settle();
    a.m_now += 5000;
    auto conversationB = b.m_chats->getConversationByUri(chat(m_groupB, "Plans"));
    ASSERT_TRUE(conversationB);
    data::GroupMessage const late(a.m_now + 60000, "late", false, orv::pin::Pin(b.pin()));
    ASSERT_TRUE(b.m_chats->storeMessageLocally(*conversationB, late));
    a.m_ui.clear();
    b.m_ui.clear();
    ASSERT_TRUE(a.m_chats->handleDeleteConversationRequest(chat(m_groupA, "Plans"), core::RequestContext()));
    EXPECT_FALSE(a.m_database->tableExists(m_groupA, Names::Conversation + "Plans"));
    EXPECT_EQ(1u, a.uiMessages("listRemove", "groupConversation").size());
    Json const survivor = lastElements(a, "listChange", "groupConversation");
    ASSERT_EQ(1u, survivor.asArray().size());
    EXPECT_FALSE(survivor.asArray()[0].asObject().get("canDelete").asScalar().asBool());
    EXPECT_FALSE(a.m_chats->handleDeleteConversationRequest(chat(m_groupA), core::RequestContext()));
    settle();
    EXPECT_TRUE(b.m_database->tableExists(m_groupB, Names::Conversation + "Plans"));
    EXPECT_EQ(1u, rows(b, m_groupB, Names::Conversation + "Plans"));
    Json const kept = lastElements(b, "listAll", "groupMessage");
    ASSERT_EQ(1u, kept.asArray().size());
    EXPECT_EQ("late", kept.asArray()[0].asObject().get("message").asString());

    // Without a later message the deletion removes the conversation on B too.
    ASSERT_TRUE(a.m_chats->createConversation(uri(m_groupA), "Trip", core::RequestContext(), true));
    a.m_now += 1000;
    ASSERT_TRUE(send("pack", "Trip"));
    settle();
    ASSERT_TRUE(b.m_database->tableExists(m_groupB, Names::Conversation + "Trip"));
    b.m_ui.clear();
    a.m_now += 1000;
    ASSERT_TRUE(a.m_chats->handleDeleteConversationRequest(chat(m_groupA, "Trip"), core::RequestContext()));
    settle();
    EXPECT_FALSE(b.m_database->tableExists(m_groupB, Names::Conversation + "Trip"));
    EXPECT_EQ(1u, b.uiMessages("listRemove", "groupConversation").size());
}

TEST_F(GroupChatTest, ClearingHidesOlderMessagesOnThisPhoneOnly) {
    a.m_now += 1000;
    ASSERT_TRUE(send("one"));
    settle();
    b.m_now = a.m_now + 2000;
    ASSERT_TRUE(b.m_chats->handleClearConversationRequest(chat(m_groupB), core::RequestContext()));
    EXPECT_EQ(0u, rows(b, m_groupB, Names::Conversation + st_general));
    auto const epoch = b.record(m_groupB, Names::InternalPrefix + Names::Conversation + st_general, ".Epoch");
    ASSERT_TRUE(epoch);
    EXPECT_EQ(std::to_string(b.m_now), *epoch->m_string);
    EXPECT_EQ(0u, lastElements(b, "listAll", "groupMessage").asArray().size());
    EXPECT_FALSE(b.m_database->getNotification(chat(m_groupB), m_groupB));
    EXPECT_EQ(1u, rows(a, m_groupA, Names::Conversation + st_general));

    // A message written before the clear (delivered late) is dropped; a newer one is shown.
    b.m_ui.clear();
    a.m_now += 1000;
    ASSERT_TRUE(send("written before the clear"));
    a.m_now += 5000;
    ASSERT_TRUE(send("after"));
    settle();
    EXPECT_EQ(1u, rows(b, m_groupB, Names::Conversation + st_general));
    EXPECT_EQ(1u, b.uiMessages("listAdd", "groupMessage").size());
    EXPECT_EQ("after", lastElements(b, "listAdd", "groupMessage").asArray()[0].asObject().get("message").asString());
}

TEST_F(GroupChatTest, LifetimeChangeReplicatesAndExpiredMessagesGo) {
    a.m_now += 1000;
    ASSERT_TRUE(send("short lived"));
    ASSERT_TRUE(a.m_chats->handleEditConversationOptionsRequest(chat(m_groupA), 0, core::RequestContext()));
    EXPECT_EQ("5265c00",
              *a.record(m_groupA, Names::MetadataPrefix + Names::Conversation + st_general, ".TTL")->m_string);
    settle();
    Json const changed = lastElements(b, "listChange", "groupConversation");
    ASSERT_EQ(1u, changed.asArray().size());
    EXPECT_EQ("1 day", changed.asArray()[0].asObject().get("keepMessagesFor").asString());

    // Within the day the message stays; one millisecond after it, loading empties the chat.
    b.m_now = a.m_now + 86400000;
    core::ChatManager::Messages messages;
    ASSERT_TRUE(b.m_chats->loadMessagesForConversation(m_groupB, st_general, messages));
    EXPECT_EQ(1u, messages.size());
    b.m_now += 1;
    messages.clear();
    ASSERT_TRUE(b.m_chats->loadMessagesForConversation(m_groupB, st_general, messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(0u, rows(b, m_groupB, Names::Conversation + st_general));
    EXPECT_TRUE(b.record(m_groupB, Names::InternalPrefix + Names::Conversation + st_general, ".Epoch"));

    // "Forever" never expires; an unknown lifetime text means "Forever".
    EXPECT_EQ(7u, data::GroupConversation::lifetimeIndexFromName("a fortnight"));
    ASSERT_TRUE(a.m_chats->handleEditConversationOptionsRequest(chat(m_groupA), 7, core::RequestContext()));
    a.m_now = 4000000000000;
    ASSERT_TRUE(send("kept"));
    a.m_now = UINT64_MAX - 10;
    messages.clear();
    ASSERT_TRUE(a.m_chats->loadMessagesForConversation(m_groupA, st_general, messages));
    EXPECT_FALSE(messages.empty());
}

TEST_F(GroupChatTest, ExpiryTimeSaturates) {
    struct Case {
        std::uint64_t time, lifetime, expected;
    } const cases[] = {
        {1000, 86400000, 86401000},
        {UINT64_MAX - 5, 86400000, UINT64_MAX},
        {1700000000000, data::GroupConversation::ForeverTtl, 1700000000000 + data::GroupConversation::ForeverTtl},
        {UINT64_MAX / 2 + 1, data::GroupConversation::ForeverTtl + 1, UINT64_MAX},
    };
    for (Case const& c : cases) EXPECT_EQ(c.expected, core::ChatManager::expiryTime(c.time, c.lifetime)) << c.time;
}

TEST_F(GroupChatTest, TyperDisappearsSixtySecondsAfterItsLastRecordWithOneTimer) {
    ASSERT_TRUE(a.m_typing->handleStartTypingRequest(chat(m_groupA)));
    settle();
    Json const typing = lastElements(b, "listChange", "groupConversation");
    ASSERT_EQ(1u, typing.asArray().size());
    auto const& typers = typing.asArray()[0].asObject().get("groupConversationStartedTyping").asArray();
    ASSERT_EQ(1u, typers.size());
    EXPECT_EQ("Alice", typers[0].asString());
    EXPECT_EQ(1u, b.m_typing->pendingTimers());

    // Further records re-arm the one timer and announce nothing new.
    b.m_ui.clear();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(a.m_typing->handleStartTypingRequest(chat(m_groupA)));
    settle();
    EXPECT_TRUE(b.uiMessages("listChange", "groupConversation").empty());
    EXPECT_EQ(1u, b.m_typing->pendingTimers());
    std::size_t live = 0;
    for (auto const& task : b.m_timers)
        if (task->m_name == "TypersCleanup" && !task->m_cancelled) {
            ++live;
            EXPECT_EQ(boost::posix_time::seconds(60), task->m_interval);
        }
    EXPECT_EQ(1u, live);
    EXPECT_EQ(1u, b.fireTimers("TypersCleanup"));
    EXPECT_TRUE(b.m_typing->getStartedTypingUserList(m_groupB, chat(m_groupB)).empty());
    EXPECT_EQ(0u, b.m_typing->pendingTimers());
    EXPECT_EQ(0u, lastElements(b, "listChange", "groupConversation")
                      .asArray()[0]
                      .asObject()
                      .get("groupConversationStartedTyping")
                      .asArray()
                      .size());

    // A chat message from the typer ends its typing at once.
    ASSERT_TRUE(a.m_typing->handleStartTypingRequest(chat(m_groupA)));
    settle();
    EXPECT_EQ(1u, b.m_typing->getStartedTypingUserList(m_groupB, chat(m_groupB)).size());
    a.m_now += 1000;
    ASSERT_TRUE(send("done typing"));
    settle();
    EXPECT_TRUE(b.m_typing->getStartedTypingUserList(m_groupB, chat(m_groupB)).empty());
    EXPECT_EQ(0u, b.m_typing->pendingTimers());

    // A typing record for a chat B does not have changes nothing; destruction cancels the timers.
    b.m_typing->handleTypingStartedConversationUpdate(m_groupB, orv::pin::Pin(a.pin()), "IM:Elsewhere");
    EXPECT_EQ(0u, b.m_typing->pendingTimers());
    ASSERT_TRUE(a.m_typing->handleStartTypingRequest(chat(m_groupA)));
    settle();
    auto const pending = b.m_timers.back();
    b.m_typing.reset();
    EXPECT_TRUE(pending->m_cancelled);
    b.m_typing = std::make_unique<core::TypingManager>(m_loop, b, b.m_profile, [](auto const&) {});
}

TEST_F(GroupChatTest, TypingAloneSendsNothing) {
    std::uint32_t const alone = createGroup(a, "Solo");
    std::size_t const sent = m_air.sent;
    LogCapture log;
    EXPECT_TRUE(a.m_typing->handleStartTypingRequest(chat(alone)));
    EXPECT_TRUE(log.contains("TUQ::core::TypingManager::handleStartTypingRequest: no other members to notify"));
    EXPECT_EQ(sent, m_air.sent);
    EXPECT_FALSE(a.m_typing->handleStartTypingRequest(chat(alone, "Missing")));
}

TEST_F(GroupChatTest, ListRequestsForConversationsMessagesAndMembers) {
    a.m_now += 1000;
    ASSERT_TRUE(send("listed"));
    settle();
    b.m_ui.clear();
    b.request(R"({"requestListAll":{"type":"groupConversation","id":")" + uri(m_groupB) + R"(","cookie":"k"}})");
    Json const conversations = lastElements(b, "listAll", "groupConversation");
    ASSERT_EQ(1u, conversations.asArray().size());
    EXPECT_EQ(st_general, conversations.asArray()[0].asObject().get("name").asString());
    EXPECT_EQ("listed", conversations.asArray()[0].asObject().get("latestMessage").asString());
    b.request(R"({"requestListAll":{"type":"groupMessage","id":")" + chat(m_groupB) + R"("}})");
    Json const messages = lastElements(b, "listAll", "groupMessage");
    ASSERT_EQ(1u, messages.asArray().size());
    EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", messages.asArray()[0].asObject().get("senderUri").asString());
    b.request(R"({"requestListAll":{"type":"groupMember","id":")" + uri(m_groupB) + R"("}})");
    EXPECT_EQ(2u, lastElements(b, "listAll", "groupMember").asArray().size());
    b.request(R"({"requestListAll":{"type":"groupConversation"}})");
    EXPECT_EQ(1u, lastElements(b, "listAll", "groupConversation").asArray().size());

    LogCapture log;
    std::size_t const before = b.uiMessages("listAll", "groupMessage").size();
    b.request(R"({"requestListAll":{"type":"groupMessage","id":"tuqpim://conversation/12"}})");
    EXPECT_TRUE(log.contains("::loadAll() - unable to locate '-':12"));
    EXPECT_EQ(before, b.uiMessages("listAll", "groupMessage").size());
}

// B's account came to this phone from A's PIN (a device switch: the core told the former PIN):
// what was written from that PIN is B's own, listed and arriving as sent from this phone, under its
// stored id.
TEST_F(GroupChatTest, TextsOfTheUsersFormerPhoneAreTheUsersOwn) {
    a.m_now += 1000;
    ASSERT_TRUE(send("from the old phone"));
    settle();
    ASSERT_TRUE(b.m_profile.addFormerPin("0a0a0a0a"));
    b.m_ui.clear();
    b.request(R"({"requestListAll":{"type":"groupMessage","id":")" + chat(m_groupB) + R"("}})");
    Json const listed = lastElements(b, "listAll", "groupMessage");
    ASSERT_EQ(1u, listed.asArray().size());
    auto const& own = listed.asArray()[0].asObject();
    EXPECT_FALSE(own.get("incoming").asScalar().asBool());
    EXPECT_EQ("tuqpim://groupContact/0B0B0B0B", own.get("senderUri").asString());
    EXPECT_EQ("18bcfe56be8/0a0a0a0a", own.get("messageId").asString());
    EXPECT_EQ("Sent", own.get("status").asString());

    a.m_now += 1000;
    ASSERT_TRUE(send("and another"));
    settle();
    Json const added = lastElements(b, "listAdd", "groupMessage");
    ASSERT_EQ(1u, added.asArray().size());
    EXPECT_FALSE(added.asArray()[0].asObject().get("incoming").asScalar().asBool());
    EXPECT_EQ("tuqpim://groupContact/0B0B0B0B", added.asArray()[0].asObject().get("senderUri").asString());

    // Another member's texts stay theirs.
    b.m_profile.m_formerPins.clear();
    b.request(R"({"requestListAll":{"type":"groupMessage","id":")" + chat(m_groupB) + R"("}})");
    Json const theirs = lastElements(b, "listAll", "groupMessage");
    ASSERT_EQ(2u, theirs.asArray().size());
    for (auto const& message : theirs.asArray()) {
        EXPECT_TRUE(message.asObject().get("incoming").asScalar().asBool());
        EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", message.asObject().get("senderUri").asString());
    }
}

// The server acknowledges a datagram as soon as it has it and reports it delivered, naming no
// member, once every destination took it.
void reportAsTheServer(GroupPhone& phone, std::uint32_t id, orv::qmt::DeliveryInfo::Type type) {
    orv::qmt::DeliveryInfo report;
    report.messageId = id;
    report.type = type;
    phone.m_connection->receiveDeliveryNotification(report);
}

// "out" or "in" as the newest "groupContact" listChange of the PIN says; "" when none was sent.
std::string lastCoverage(GroupPhone& phone, std::string const& pin) {
    auto const changes = phone.uiMessages("listChange", "groupContact");
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        Json const parsed = Json::parse(*it);
        for (auto const& element : parsed.asObject().get("listChange").asObject().get("elements").asArray()) {
            if (element.asObject().get("pin").asString() != pin) continue;
            return element.asObject().get("outOfCoverage").asScalar().asBool() ? "out" : "in";
        }
    }
    return "";
}

TEST_F(GroupChatTest, AnOwnTextIsDeliveredAndItsMemberInCoverageOnceTheServerReportsIt) {
    ASSERT_TRUE(send("hello"));
    ASSERT_EQ(1u, m_air.flying.size());
    std::uint32_t const id = m_air.flying.back().id;
    Json const added = lastElements(a, "listAdd", "groupMessage");
    EXPECT_EQ("Sent", added.asArray()[0].asObject().get("status").asString());
    settle();
    Json const received = lastElements(b, "listAdd", "groupMessage");
    EXPECT_TRUE(received.asArray()[0].asObject().find("status") == received.asArray()[0].asObject().end())
        << "a received message has no delivery state";

    // Taken by the server, not yet by B: B counts as out of coverage, the text stays sent.
    a.m_ui.clear();
    reportAsTheServer(a, id, orv::qmt::DeliveryInfo::Acked);
    EXPECT_TRUE(a.m_database->getContactOutOfCoverage(orv::pin::Pin(b.pin())));
    EXPECT_EQ("out", lastCoverage(a, b.pin()));
    EXPECT_TRUE(a.uiMessages("listChange", "groupMessage").empty());

    // Delivered to every member: B is in coverage again on A's contact list, the text delivered.
    a.m_ui.clear();
    reportAsTheServer(a, id, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_FALSE(a.m_database->getContactOutOfCoverage(orv::pin::Pin(b.pin())));
    EXPECT_EQ("in", lastCoverage(a, b.pin())) << "B's contact is sent again, in coverage";
    auto const changed = a.uiMessages("listChange", "groupMessage");
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(chat(m_groupA), listId(changed[0], "listChange"));
    Json const delivered = lastElements(a, "listChange", "groupMessage");
    EXPECT_EQ("18bcfe56800/0a0a0a0a", delivered.asArray()[0].asObject().get("messageId").asString());
    EXPECT_EQ("Delivered", delivered.asArray()[0].asObject().get("status").asString());

    // The mark is stored per text: a later text not yet reported lists as sent beside it.
    a.m_now += 1000;
    ASSERT_TRUE(send("later"));
    a.request(R"({"requestListAll":{"type":"groupMessage","id":")" + chat(m_groupA) + R"("}})");
    Json const listed = lastElements(a, "listAll", "groupMessage");
    ASSERT_EQ(2u, listed.asArray().size());
    EXPECT_EQ("Delivered", listed.asArray()[0].asObject().get("status").asString());
    EXPECT_EQ("Sent", listed.asArray()[1].asObject().get("status").asString());
    // Nothing of the marks goes to the members.
    settle();
    EXPECT_FALSE(b.m_database->tableExists(m_groupB, Names::InternalPrefix + Names::Conversation + st_general));
}

// A text cleared before its report is not brought back by it.
TEST_F(GroupChatTest, AReportForAClearedTextChangesNothing) {
    ASSERT_TRUE(send("gone"));
    std::uint32_t const id = m_air.flying.back().id;
    settle();
    a.m_now += 1000;
    ASSERT_TRUE(a.m_chats->handleClearConversationRequest(chat(m_groupA), core::RequestContext()));
    a.m_ui.clear();
    reportAsTheServer(a, id, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_TRUE(a.uiMessages("listChange", "groupMessage").empty());
    EXPECT_TRUE(a.uiMessages("listAdd", "groupMessage").empty());
}

TEST_F(GroupChatTest, NewMemberRaisesTheMembersMarkOnTheOtherPhone) {
    GroupPhone c{m_air, m_library, m_loop, "0c0c0c0c", "Carol", 33};
    a.m_now += 1000;
    std::uint32_t const groupC = a.addMember(c, m_groupA);
    ASSERT_NE(0u, groupC);
    // A's own record of the new member goes to B as a finished invitation sends it.
    auto const joined = a.record(m_groupA, Names::GroupMembers, c.pin());
    ASSERT_TRUE(joined);
    utils::PinSet to;
    to.add(orv::pin::Pin(b.pin()));
    ASSERT_TRUE(
        a.m_sender->processRecord(m_groupA, Names::GroupMembers, *joined, sync::RecordOperation::SendOnly, true, to));
    settle();
    EXPECT_TRUE(b.m_database->getNotification(uri(m_groupB) + "/GROUPMEMBERS", m_groupB));
    EXPECT_TRUE(b.m_database->hasGlobalSplat("MEMBERS"));
    auto const group = b.m_database->getGroup(m_groupB);
    EXPECT_TRUE(b.m_notifications->clearGroupLobby(*group, "Members"));
    EXPECT_FALSE(b.m_database->hasGlobalSplat("MEMBERS"));
    LogCapture log;
    EXPECT_FALSE(b.m_notifications->clearGroupLobby(*group, "Everything"));
    EXPECT_TRUE(log.contains("TUQ::core::RequestManager::groupClearSplatLobby - Unknown enum type : Everything"));
}

// Both phones' conversation entries follow every message, keyed by the group as the conversation
// lists are; the message itself stays keyed by the conversation.
TEST_F(GroupChatTest, EveryMessageRefreshesTheConversationEntryUnderTheGroupsList) {
    struct Case {
        char const* text;
        std::uint64_t later;  // after B's joining; 0: at the joining, where B raises no mark
    };
    for (Case const& c : {Case{"at join", 0}, Case{"later", 1000}, Case{"again", 1000}}) {
        SCOPED_TRACE(c.text);
        a.m_now += c.later;
        a.m_ui.clear();
        b.m_ui.clear();
        ASSERT_TRUE(send(c.text));
        settle();
        for (auto* phone : {&a, &b}) {
            std::uint32_t const group = phone == &a ? m_groupA : m_groupB;
            auto const changed = phone->uiMessages("listChange", "groupConversation");
            ASSERT_EQ(1u, changed.size()) << phone->pin();
            EXPECT_EQ(uri(group), listId(changed[0], "listChange")) << phone->pin();
            Json const entry = lastElements(*phone, "listChange", "groupConversation");
            EXPECT_EQ(c.text, entry.asArray()[0].asObject().get("latestMessage").asString()) << phone->pin();
            EXPECT_EQ(chat(group), entry.asArray()[0].asObject().get("uri").asString()) << phone->pin();
            auto const added = phone->uiMessages("listAdd", "groupMessage");
            ASSERT_EQ(1u, added.size()) << phone->pin();
            EXPECT_EQ(chat(group), listId(added[0], "listAdd")) << phone->pin();
        }
    }
}

}  // namespace
}  // namespace tuq::test
