// The UI's chat, typing and unread-mark requests through the request manager of two simulated
// phones: what each request changes and what it leaves alone, the failures it logs, and what it
// costs the phone's store: each request one transaction, one commit of a commit's syncs
// (testing/StoreCalls.h).
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/FaultyVfs.h"
#include "testing/LoopRunner.h"
#include "testing/StoreCalls.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/LogCapture.h"

#include <algorithm>

namespace tuq::test {
namespace {

namespace Key = database::GlobalNotificationKey;
using data::GroupUpdateItem;
using pav::testing::StoreCalls;

class ContentRequestsTest : public ::testing::Test {
protected:
    ContentRequestsTest() {
        for (GroupPhone* phone : {&a, &b})
            phone->m_sender = std::make_unique<sync::GroupSyncSender>(
                *phone, phone->m_profile, orv::io::Clock([this] { return ++m_recordTime; }));
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    void joinedGroup() {
        m_groupA = a.createOnlyGroup();
        ASSERT_NE(0u, m_groupA);
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        settle();
        // Content made from now on is newer than B's joining and than the records sent so far.
        a.m_now = b.m_now = m_recordTime + 1000000000;
    }
    static StoreCalls callsOf(GroupPhone& phone) {
        orv::db::Database& store = phone.m_database->database();
        return StoreCalls(store.handle(), store.path());
    }
    // The request on the phone, with what it cost the store: one commit of a commit's syncs.
    static void oneCommit(GroupPhone& phone, std::string const& request) {
        SCOPED_TRACE(request);
        StoreCalls const calls = callsOf(phone);
        phone.request(request);
        EXPECT_EQ(1, calls.commits());
        EXPECT_LE(calls.syncs(), 4);
    }
    static std::string member(std::string const& elements, std::string const& key) {
        auto const value = orv::json::parser::Value::parse(elements);
        auto const& array = value.asArray();
        if (array.empty()) return "<none>";
        auto const found = array[0].asObject().find(key);
        if (found == array[0].asObject().end()) return "<absent>";
        std::string out;
        found->value->write(out);
        return out;
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    // Beneath the phones' stores: it counts what reaches their files.
    pav::testing::FaultyVfs m_disk;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    std::uint64_t m_recordTime = orv::io::Clock().milliseconds() + 1000000000;
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(ContentRequestsTest, ChatsAndTypingThroughTheUi) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    a.request(R"({"groupConversationStart":{"name":"Plans","groupUri":")" + groupUri + R"(","cookie":"k1"}})");
    std::string const plansA = data::GroupConversation::generateConversationUri(m_groupA, "Plans");
    std::string const plansB = data::GroupConversation::generateConversationUri(m_groupB, "Plans");
    b.m_ui.clear();
    settle();
    ASSERT_TRUE(b.m_chats->getConversationByUri(plansB));

    // A message: B's UI gets it and the chat's change; an empty one is skipped.
    a.request(R"({"groupMessageSend":{"conversationMessagesUri":")" + plansA + R"(","message":""}})");
    a.request(R"({"groupMessageSend":{"conversationMessagesUri":")" + plansA + R"(","message":"see you"}})");
    settle();
    ASSERT_EQ(1u, b.uiMessages("listAdd", "groupMessage").size());
    EXPECT_EQ("\"see you\"", member(elementsOf(b.m_ui, "listAdd", "groupMessage"), "message"));
    EXPECT_EQ("true", member(elementsOf(b.m_ui, "listAdd", "groupMessage"), "incoming"));
    EXPECT_EQ("\"see you\"", member(elementsOf(b.m_ui, "listChange", "groupConversation"), "latestMessage"));
    EXPECT_TRUE(b.m_database->getNotification(plansB, m_groupB));

    // Typing: one unstored record; A lists B as typing.
    a.m_ui.clear();
    b.request(R"({"groupConversationTypingStarted":{"conversationUri":")" + plansB + R"("}})");
    settle();
    EXPECT_EQ(std::vector<std::string>{"Bob"}, a.m_typing->getStartedTypingUserList(m_groupA, plansA));
    EXPECT_FALSE(a.uiMessages("listChange", "groupConversation").empty());

    // The retention names are matched exactly; anything else keeps messages forever.
    for (auto const& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"2 weeks", "\"2 weeks\""}, {"2 Weeks", "\"Forever\""}, {"1 day", "\"1 day\""}}) {
        a.m_ui.clear();
        a.request(R"({"groupConversationOptionsEdit":{"conversationUri":")" + plansA + R"(","keepMessagesFor":")" +
                  name + R"("}})");
        EXPECT_EQ(expected, member(elementsOf(a.m_ui, "listChange", "groupConversation"), "keepMessagesFor")) << name;
    }

    // B clears the chat's mark.
    b.request(R"({"groupClearSplatConversation":{"conversationUri":")" + plansB + R"("}})");
    EXPECT_FALSE(b.m_database->getNotification(plansB, m_groupB));
    {
        LogCapture log;
        b.request(R"({"groupClearSplatConversation":{"conversationUri":"tuqpim://conversation/)" +
                  std::to_string(m_groupB) + R"(-Nope"}})");
        EXPECT_TRUE(log.contains("::groupClearSplatConversation - can't load conversation tuqpim://conversation/"));
    }

    // Clearing empties the chat on A; deleting it reaches B.
    a.request(R"({"groupConversationClear":{"conversationUri":")" + plansA + R"("}})");
    core::ChatManager::Messages messages;
    a.m_chats->loadMessagesForConversation(m_groupA, "Plans", messages);
    EXPECT_TRUE(messages.empty());
    b.m_ui.clear();
    a.m_now += 1000;
    a.request(R"({"groupConversationDelete":{"conversationUri":")" + plansA + R"("}})");
    settle();
    EXPECT_FALSE(a.m_chats->getConversationByUri(plansA));
    EXPECT_FALSE(b.m_chats->getConversationByUri(plansB));
    EXPECT_EQ(1u, b.uiMessages("listRemove", "groupConversation").size());
}

TEST_F(ContentRequestsTest, UnreadMarkRequestsClearWhatTheyNameOnly) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    core::NotificationManager& marks = *a.m_notifications;
    auto const group = a.m_database->getGroup(m_groupA);

    // Global marks: only those given as true.
    for (std::string const& key : {Key::Chats, Key::Invites, Key::Pictures}) marks.setGlobalSplat(key);
    a.request(R"({"groupClearSplat":{}})");
    a.request(R"({"groupClearSplat":{"chats":true,"invites":false}})");
    EXPECT_FALSE(marks.hasGlobalSplat(Key::Chats));
    EXPECT_TRUE(marks.hasGlobalSplat(Key::Invites));
    EXPECT_TRUE(marks.hasGlobalSplat(Key::Pictures));

    // Lobby tiles by their exact names; the group's own mark.
    ASSERT_TRUE(marks.addLobbyPicturesSplat(*group));
    LogCapture log;
    a.request(R"({"groupClearSplatGroup":{"groupUri":")" + groupUri + R"(","splat":"pictures"}})");
    EXPECT_TRUE(log.contains("::groupClearSplatLobby - Unknown enum type : pictures"));
    EXPECT_TRUE(a.m_database->getNotification(groupUri + "/GROUPLOBBYPIC", m_groupA));
    a.request(R"({"groupClearSplatGroup":{"groupUri":")" + groupUri + R"(","splat":"Pictures"}})");
    EXPECT_FALSE(a.m_database->getNotification(groupUri + "/GROUPLOBBYPIC", m_groupA));
    a.request(R"({"groupClearSplatGroup":{"groupUri":"tuqpim://group/99","splat":"Pictures"}})");
    EXPECT_TRUE(log.contains("::groupClearSplatLobby: Cannot find group: tuqpim://group/99"));
    ASSERT_TRUE(marks.addGroupSplat(*group, false));
    a.request(R"({"groupClearSplatGroupList":{"groupUri":")" + groupUri + R"("}})");
    EXPECT_FALSE(a.m_database->getNotification(groupUri, m_groupA));

    // Lists: the list, its comments and one item reach the list marks; unknown ones are logged.
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})");
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + data::GroupTaskList::makeUri(m_groupA, "Shop") +
              R"(","itemName":"Milk","status":"Pending","priority":"Normal"}})");
    std::vector<data::GroupTaskItem> items;
    a.m_tasks->listGroupTaskItemsByName(m_groupA, "Shop", items);
    ASSERT_EQ(1u, items.size());
    std::string const list = data::GroupTaskList::makeUri(m_groupA, "Shop");
    a.m_marks->calls.clear();
    a.request(R"({"groupClearSplatList":{"listUri":")" + list + R"("}})");
    a.request(R"({"groupClearSplatListComments":{"listUri":")" + list + R"("}})");
    a.request(R"({"groupClearSplatListItem":{"listUri":")" + list + R"(","itemId":")" + items[0].itemId + R"("}})");
    a.request(R"({"groupClearSplatListItem":{"listUri":")" + list + R"(","itemId":"nope"}})");
    a.request(R"({"groupClearSplatList":{"listUri":"not a uri"}})");
    EXPECT_EQ((std::vector<std::string>{"clearListSplat " + list, "clearListCommentsSplat " + list,
                                        "clearListItemSplat " + list + "/" + items[0].itemId}),
              a.m_marks->calls);
    EXPECT_TRUE(log.contains("::groupClearSplatListItem - can't load list item nope"));
    EXPECT_TRUE(log.contains("::groupClearSplatList - can't load list not a uri"));

    // Pictures: a text that is no picture URI ends as "can't load".
    a.m_pictures = std::make_unique<core::PictureManager>(a, nullptr, orv::pin::Pin(a.pin()), a.m_dir.file("pictures"),
                                                          std::vector<std::string>{}, orv::io::Clock());
    a.request(R"({"groupClearSplatPicture":{"pictureUri":"not a uri"}})");
    EXPECT_TRUE(log.contains("::groupClearSplatPicture - can't load picture not a uri"));
}

// The big phones' first visit of Updates: 150 unread updates of which the feed keeps the newest 100
// (each one added past them trims the oldest, and the count with it). The hundred rewrites and the
// mark are one commit that keeps its pages in memory until then.
TEST_F(ContentRequestsTest, FeedsFirstVisitIsOneCommit) {
    joinedGroup();
    std::uint64_t const joined = a.m_database->getSelfJoinTimeForGroup(m_groupA);
    std::string const groupUri = data::Group::makeUri(m_groupA);
    std::string const words(200, 'w');
    for (int i = 0; i < 150; ++i) {
        ++a.m_now;
        GroupUpdateItem const item(a.m_updates->nameResolver(), joined + 1 + i, a.m_updates->newUpdateId(),
                                   GroupUpdateItem::ListItemNew, "tuqpim://groupContact/0b0b0b0b",
                                   orv::pin::Pin("0b0b0b0b"), std::string("1/0b0b0b0b"), boost::none,
                                   data::GroupTaskList::makeUri(m_groupA, "Shop"), boost::none, boost::none,
                                   std::string("Shop"), words + std::to_string(i), true);
        ASSERT_TRUE(a.m_updates->addUpdate(item, m_groupA));
    }
    ASSERT_EQ(100, a.m_database->getGlobalSplatCount("UPDATES"));
    a.m_ui.clear();
    StoreCalls const calls = callsOf(a);
    a.request(R"({"groupClearSplatUpdate":{"groupUri":")" + groupUri + R"("}})");
    EXPECT_FALSE(a.m_database->hasGlobalSplat("UPDATES"));
    EXPECT_EQ(1, calls.commits()) << "the hundred updates read and the mark";
    EXPECT_EQ(4, calls.syncs()) << "a commit's, none of a spill";
    EXPECT_FALSE(a.uiMessages("listChange", "groupUpdates").empty());
    core::GroupUpdateManager::Items kept;
    ASSERT_TRUE(a.m_updates->getUpdates(m_groupA, kept));
    ASSERT_EQ(100u, kept.size());
    for (auto const& item : kept) EXPECT_FALSE(item->isUnread) << item->updateId;
}

// The album's mark and the group chat's mark each clear several rows (the tile's, the group's,
// the global one) in one commit.
TEST_F(ContentRequestsTest, MarksOfTheAlbumAndTheGroupChatAreOneCommitEach) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    auto const group = a.m_database->getGroup(m_groupA);
    ASSERT_TRUE(a.m_notifications->addLobbyPicturesSplat(*group));
    oneCommit(a, R"({"groupClearSplatGroup":{"groupUri":")" + groupUri + R"(","splat":"Pictures"}})");
    EXPECT_FALSE(a.m_database->getNotification(groupUri + "/GROUPLOBBYPIC", m_groupA));
    EXPECT_FALSE(a.m_database->getNotification(groupUri, m_groupA));

    a.request(R"({"groupConversationStart":{"name":"Plans","groupUri":")" + groupUri + R"("}})");
    settle();
    std::string const plansA = data::GroupConversation::generateConversationUri(m_groupA, "Plans");
    std::string const plansB = data::GroupConversation::generateConversationUri(m_groupB, "Plans");
    a.request(R"({"groupMessageSend":{"conversationMessagesUri":")" + plansA + R"(","message":"see you"}})");
    settle();
    ASSERT_TRUE(b.m_database->getNotification(plansB, m_groupB));
    oneCommit(b, R"({"groupClearSplatConversation":{"conversationUri":")" + plansB + R"("}})");
    EXPECT_FALSE(b.m_database->getNotification(plansB, m_groupB));
    EXPECT_FALSE(b.m_database->hasGroupNotifications(m_groupB));
}

// A request pav kept while it could not write it carries a token ("once"): written again after pav's
// own end, one that reached the service before is not carried out again, in the same batch or a
// later one, whatever the request; another token, or none, is another request. The token commits
// with the request's work: a turn of the service's batch is one commit.
TEST_F(ContentRequestsTest, ARequestGivenAgainWithItsTokenIsCarriedOutOnce) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    std::string const list = data::GroupTaskList::makeUri(m_groupA, "Shop");
    a.request(R"({"groupConversationStart":{"name":"Plans","groupUri":")" + groupUri + R"("}})");
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})");
    std::string const plansA = data::GroupConversation::generateConversationUri(m_groupA, "Plans");
    settle();
    b.m_ui.clear();
    orv::db::Batch batch(a.m_database->database());
    a.m_requests->setBatch(&batch);
    // The requests read in one turn of the service's batch: that many commits.
    auto const turn = [&](std::vector<std::string> const& requests, int commits = 1) {
        StoreCalls const calls = callsOf(a);
        {
            orv::db::Batch::Turn const reading(&batch);
            for (std::string const& request : requests) a.request(request);
        }
        EXPECT_EQ(commits, calls.commits());
    };
    auto const text = [&](std::string const& words, std::string const& token) {
        std::string const once = token.empty() ? "" : R"(,"once":")" + token + "\"";
        return R"({"groupMessageSend":{"conversationMessagesUri":")" + plansA + R"(","message":")" + words + "\"" +
               once + "}}";
    };
    std::string const item = R"({"groupListItemCreateNew":{"groupListUri":")" + list +
                             R"(","itemName":"Milk","status":"Pending","priority":"Normal","once":"t-4"}})";
    turn({text("m1", "t-1"), text("m2", "t-2"), text("m1", "t-1")});
    turn({text("m2", "t-2"), text("m2", "t-3"), text("m3", "")});
    turn({item});
    // Nothing to do: nothing written.
    turn({item, text("m1", "t-1")}, 0);
    a.m_requests->setBatch(nullptr);
    settle();
    core::ChatManager::Messages messages;
    a.m_chats->loadMessagesForConversation(m_groupA, "Plans", messages);
    std::vector<std::string> stored;
    for (auto const& message : messages) stored.push_back(message->message);
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ((std::vector<std::string>{"m1", "m2", "m2", "m3"}), stored);
    // B is told of each, in the order A sent them.
    std::vector<std::string> atB;
    for (std::string const& added : b.uiMessages("listAdd", "groupMessage"))
        for (char const* words : {"m1", "m2", "m3"})
            if (added.find(std::string(R"("message":")") + words + "\"") != std::string::npos) atB.push_back(words);
    EXPECT_EQ((std::vector<std::string>{"m1", "m2", "m2", "m3"}), atB);
    EXPECT_EQ(1u, b.uiMessages("listAdd", "groupListItem").size());
}

// Requests that write records and send them to the group: their rows, their queued datagrams and
// their marks in one commit. A request that writes nothing commits nothing.
TEST_F(ContentRequestsTest, RequestsThatWriteRecordsAreOneCommitEach) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    std::string const list = data::GroupTaskList::makeUri(m_groupA, "Shop");
    for (std::string const& request : {
             R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})",
             R"({"groupListItemCreateNew":{"groupListUri":")" + list +
                 R"(","itemName":"Milk","status":"Pending","priority":"Normal"}})",
             R"({"groupConversationStart":{"name":"Plans","groupUri":")" + groupUri + R"("}})",
         })
        oneCommit(a, request);
    StoreCalls const calls = callsOf(a);
    a.request(R"({"requestListAll":{"type":"groupListItem","id":")" + list + R"("}})");
    EXPECT_EQ(0, calls.commits());
    EXPECT_EQ(0, calls.writes());
    ASSERT_EQ(1u, a.uiMessages("listAll", "groupListItem").size());
}

}  // namespace
}  // namespace tuq::test
