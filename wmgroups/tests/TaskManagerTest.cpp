// Shared lists on two simulated phones: the UI's list, item and comment requests on A replicate to
// B through the real sync sender and receiver; both databases end equal. The activity feed: its
// limit of 100 updates per group, the join time, the "UPDATES" mark. Failing steps change nothing.
#include "runtime/db/Database.h"
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/tests/LogCapture.h"

#include <boost/optional/optional_io.hpp>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <set>
#include <tuple>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using data::GroupTaskList;
using data::GroupUpdateItem;

// A table's records as key -> (value, time, author).
using Rows = std::map<std::string, std::tuple<std::string, std::uint64_t, std::string>>;

class TaskManagerTest : public ::testing::Test {
protected:
    TaskManagerTest() {
        // Senders and list managers on one clock, so that both phones store the same times.
        for (GroupPhone* phone : {&a, &b}) {
            phone->m_listNow = m_start;
            phone->m_sender = std::make_unique<sync::GroupSyncSender>(
                *phone, phone->m_profile, orv::io::Clock([phone] { return phone->m_listNow; }));
        }
    }
    // The lists' clock by a second, the databases' own by a millisecond (the feed's order).
    void tick() {
        a.m_listNow = b.m_listNow = a.m_listNow + 1000;
        ++a.m_now;
        ++b.m_now;
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    void joinedGroup() {
        m_groupA = a.createGroup("Team");
        ASSERT_NE(0u, m_groupA);
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        settle();
    }
    std::string uriA(std::string const& name) const { return GroupTaskList::makeUri(m_groupA, name); }
    std::string uriB(std::string const& name) const { return GroupTaskList::makeUri(m_groupB, name); }
    static Rows rows(GroupPhone& phone, std::uint32_t groupId, std::string const& table) {
        std::vector<database::DatabaseManager::RecordPtr> records;
        phone.m_database->getRecords(groupId, table, records);
        Rows out;
        for (auto const& record : records) {
            std::string value = record->m_string ? "t:" + *record->m_string : "";
            if (record->m_bytes) value = "b:" + std::string(record->m_bytes->begin(), record->m_bytes->end());
            out[record->key] = std::make_tuple(value, record->time, record->author.text());
        }
        return out;
    }
    // The keys of the items of a list as phone's task manager reads them.
    static std::vector<data::GroupTaskItem> items(GroupPhone& phone, std::uint32_t groupId, std::string const& name) {
        std::vector<data::GroupTaskItem> out;
        phone.m_tasks->listGroupTaskItemsByName(groupId, name, out);
        return out;
    }
    static std::vector<std::string> updateTypes(GroupPhone& phone, std::uint32_t groupId) {
        core::GroupUpdateManager::Items updates;
        phone.m_updates->getUpdates(groupId, updates);
        std::vector<std::string> out;
        for (auto const& update : updates) out.push_back(GroupUpdateItem::typeName(update->updateType));
        return out;
    }
    static orv::json::parser::Object const& body(std::string const& json, std::string const& kind) {
        // Kept for the test's lifetime: the parsed objects may refer to their text.
        static std::list<std::string> texts;
        static std::list<std::unique_ptr<orv::json::parser::Value>> kept;
        texts.push_back(json);
        kept.emplace_back(new orv::json::parser::Value(orv::json::parser::Value::parse(texts.back())));
        return kept.back()->asObject().get(kind).asObject();
    }
    // The UI messages' kinds and types in order, e.g. "listRemove groupListItem".
    static std::vector<std::string> uiOrder(GroupPhone& phone) {
        std::vector<std::string> out;
        for (std::string const& json : phone.m_ui) {
            auto const value = orv::json::parser::Value::parse(json);
            for (auto const& member : value.asObject()) {
                auto const& object = member.value->asObject();
                auto const type = object.find("type");
                out.push_back(member.key + " " + (type != object.end() ? type->value->asString() : std::string()));
            }
        }
        return out;
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    std::uint64_t const m_start = 1750000000000;
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(TaskManagerTest, ListsItemsAndCommentsReplicateAndBothDatabasesEndEqual) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop","cookie":"k1"}})");
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Home"}})");
    settle();
    auto const added = a.uiMessages("listAdd", "groupList");
    ASSERT_EQ(2u, added.size());
    EXPECT_EQ("k1", body(added[0], "listAdd").get("cookie").asString());
    EXPECT_EQ(groupUri, body(added[0], "listAdd").get("id").asString());
    EXPECT_TRUE(b.m_database->tableExists(m_groupB, "Lists:Shop"));

    // An item from before B joined reaches B's list but not B's feed.
    a.m_listNow = b.m_listNow = 1700000000000 - 1000;
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Old"}})");
    settle();
    EXPECT_EQ(1u, items(b, m_groupB, "Shop").size());
    EXPECT_TRUE(updateTypes(b, m_groupB).empty());
    a.m_listNow = b.m_listNow = m_start;

    b.m_ui.clear();
    tick();
    a.request(
        R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") +
        R"(","itemName":"Milk","priority":"High","category":"food","dueDate":"1800000000",)"
        R"("makeHighPriority":"1 day before","status":"Pending","assignedToContactUri":"tuqpim://groupContact/0b0b0b0b",)"
        R"("assignedToString":"Bob","cookie":"k2"}})");
    settle();
    std::string const milk = std::to_string(a.m_listNow) + "/0a0a0a0a";
    auto const onB = b.m_tasks->getTaskItem(uriB("Shop"), milk);
    ASSERT_TRUE(onB);
    EXPECT_EQ("Milk", onB->itemName);
    EXPECT_EQ(0u, onB->priority);
    EXPECT_EQ(1800000000000u, onB->dueDate);
    EXPECT_EQ(1u, onB->makeHighPriority);
    EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", *onB->creator);
    EXPECT_EQ("Alice", onB->creatorString);
    EXPECT_EQ("tuqpim://groupContact/0B0B0B0B", *onB->assignedTo);
    EXPECT_TRUE(onB->incoming);
    ASSERT_EQ(1u, b.uiMessages("listAdd", "groupListItem").size());
    EXPECT_EQ(uriB("Shop"), body(b.uiMessages("listAdd", "groupListItem")[0], "listAdd").get("id").asString());
    EXPECT_EQ((std::vector<std::string>{"ListItemNew"}), updateTypes(b, m_groupB));
    EXPECT_EQ(1, b.m_database->getGlobalSplatCount("UPDATES"));
    EXPECT_EQ("addListItemSplat " + uriB("Shop") + "/" + milk, b.m_marks->calls.back());
    EXPECT_TRUE(b.m_database->getNotification(uriB("Shop") + "/" + milk, m_groupB));

    // Completing emits ListItemMarkComplete; a further edit while completed ListItemUpdate; an edit
    // that changes nothing writes and sends nothing.
    tick();
    a.request(R"({"groupListItemEdit":{"groupListUri":")" + uriA("Shop") + R"(","itemId":")" + milk +
              R"(","status":"Completed","itemName":"Oat milk"}})");
    settle();
    EXPECT_EQ(2u, b.m_tasks->getTaskItem(uriB("Shop"), milk)->status);
    EXPECT_EQ("Milk", b.m_tasks->getTaskItem(uriB("Shop"), milk)->previousItemName);
    EXPECT_EQ((std::vector<std::string>{"ListItemCompleted", "ListItemNew"}), updateTypes(b, m_groupB));
    tick();
    a.request(R"({"groupListItemEdit":{"groupListUri":")" + uriA("Shop") + R"(","itemId":")" + milk +
              R"(","status":"Completed","category":"drinks"}})");
    settle();
    std::size_t const sent = m_air.sent;
    std::size_t const changes = a.uiMessages("listChange", "groupListItem").size();
    tick();
    a.request(R"({"groupListItemEdit":{"groupListUri":")" + uriA("Shop") + R"(","itemId":")" + milk +
              R"(","status":"Completed","category":"drinks","itemName":"Oat milk"}})");
    settle();
    EXPECT_EQ(sent, m_air.sent);
    EXPECT_EQ(changes, a.uiMessages("listChange", "groupListItem").size());
    auto const& events = a.m_events.events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ("ListItemCreate 0a0a0a0a " + std::to_string(m_groupA) + " Shop Milk food Bob", events[events.size() - 3]);
    EXPECT_EQ("ListItemMarkComplete 0a0a0a0a " + std::to_string(m_groupA) + " Shop Oat milk food Bob",
              events[events.size() - 2]);
    EXPECT_EQ("ListItemUpdate 0a0a0a0a " + std::to_string(m_groupA) + " Shop Oat milk drinks Bob", events.back());

    // Copy, and move: the moved item gets a new id; the source's listRemove comes before the
    // destination's listAdd.
    tick();
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Soap"}})");
    std::string const soap = std::to_string(a.m_listNow) + "/0a0a0a0a";
    tick();
    a.request(R"({"groupListItemCopy":{"groupListUriSource":")" + uriA("Shop") + R"(","itemId":")" + milk +
              R"(","groupListUriDestination":")" + uriA("Home") + R"("}})");
    std::string const copied = std::to_string(a.m_listNow) + "/0a0a0a0a";
    tick();
    a.m_ui.clear();
    a.request(R"({"groupListItemMove":{"groupListUriSource":")" + uriA("Shop") + R"(","itemId":")" + soap +
              R"(","groupListUriDestination":")" + uriA("Home") + R"(","cookie":"k3"}})");
    std::string const moved = std::to_string(a.m_listNow) + "/0a0a0a0a";
    EXPECT_EQ((std::vector<std::string>{"listRemove groupListItem", "listAdd groupListItem"}), uiOrder(a));
    settle();
    EXPECT_FALSE(b.m_tasks->getTaskItem(uriB("Shop"), soap));
    EXPECT_EQ("Soap", b.m_tasks->getTaskItem(uriB("Home"), moved)->itemName);
    EXPECT_EQ("Oat milk", b.m_tasks->getTaskItem(uriB("Home"), copied)->itemName);
    EXPECT_EQ(2u, b.m_tasks->getTaskItem(uriB("Home"), copied)->status);

    // Soft deletion travels; restoring brings the item back; restoring it again changes nothing.
    tick();
    a.request(R"({"groupListItemDelete":{"groupListUri":")" + uriA("Home") + R"(","itemId":")" + copied + R"("}})");
    settle();
    EXPECT_TRUE(b.m_tasks->getTaskItem(uriB("Home"), copied)->isDeleted);
    EXPECT_EQ("ListItemDeleted", updateTypes(b, m_groupB).front());
    tick();
    a.request(R"({"groupListItemRestore":{"groupListUri":")" + uriA("Home") + R"(","itemId":")" + copied + R"("}})");
    settle();
    EXPECT_FALSE(b.m_tasks->getTaskItem(uriB("Home"), copied)->isDeleted);
    std::size_t const beforeRestore = m_air.sent;
    a.request(R"({"groupListItemRestore":{"groupListUri":")" + uriA("Home") + R"(","itemId":")" + copied + R"("}})");
    settle();
    EXPECT_EQ(beforeRestore, m_air.sent);

    // Comments: keyed "hex time/PIN", trimmed; one of spaces only is refused.
    tick();
    a.request(R"({"groupListDiscuss":{"groupListUri":")" + uriA("Shop") + R"(","message":"  see you  "}})");
    a.request(R"({"groupListDiscuss":{"groupListUri":")" + uriA("Shop") + R"(","message":"   "}})");
    settle();
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(a.m_listNow));
    std::string const commentKey = std::string(hex) + "/0a0a0a0a";
    Rows const comments = rows(b, m_groupB, "ListC:Shop");
    ASSERT_EQ(1u, comments.size());
    EXPECT_EQ("t:see you", std::get<0>(comments.at(commentKey)));
    auto const commentAdds = b.uiMessages("listAdd", "groupListComment");
    ASSERT_EQ(1u, commentAdds.size());
    EXPECT_EQ(commentKey,
              body(commentAdds[0], "listAdd").get("elements").asArray()[0].asObject().get("messageId").asString());
    EXPECT_EQ("ListCommentPost", updateTypes(b, m_groupB).front());
    b.m_ui.clear();
    b.request(R"({"requestListAll":{"type":"groupListComment","id":")" + uriB("Shop") + R"("}})");
    EXPECT_EQ(1u, b.uiMessages("listAll", "groupListComment").size());

    for (char const* table : {"Lists:Shop", "Lists:Home", "ListC:Shop"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(a, m_groupA, table), rows(b, m_groupB, table));
        EXPECT_FALSE(rows(a, m_groupA, table).empty());
    }

    // Removing a deleted item for good stays on this phone.
    tick();
    a.request(R"({"groupListItemDelete":{"groupListUri":")" + uriA("Home") + R"(","itemId":")" + copied +
              R"(","removeDeletedItem":true}})");
    settle();
    EXPECT_FALSE(a.m_tasks->getTaskItem(uriA("Home"), copied));
    EXPECT_TRUE(b.m_tasks->getTaskItem(uriB("Home"), copied));
    EXPECT_EQ(1u, a.uiMessages("listRemove", "groupListItem").size() - 1);

    // Deleting a list: its comments are deleted for everyone, the ".Epoch" mark removes it on B.
    a.m_ui.clear();
    b.m_ui.clear();
    tick();
    a.request(R"({"groupListDelete":{"groupListUri":")" + uriA("Shop") + R"("}})");
    EXPECT_EQ((std::vector<std::string>{"listAll groupListComment", "listChunk groupListComment",
                                        "listAll groupListItem", "listChunk groupListItem", "listRemove groupList"}),
              uiOrder(a));
    settle();
    EXPECT_FALSE(a.m_database->tableExists(m_groupA, "Lists:Shop"));
    EXPECT_FALSE(b.m_database->tableExists(m_groupB, "Lists:Shop"));
    EXPECT_FALSE(b.m_database->tableExists(m_groupB, "~Metadata:Lists:Shop"));
    EXPECT_TRUE(rows(b, m_groupB, "ListC:Shop").empty());
    EXPECT_EQ(1u, b.uiMessages("listRemove", "groupList").size());
    auto const removedComment = b.uiMessages("listRemove", "groupListComment");
    ASSERT_EQ(1u, removedComment.size());
    EXPECT_EQ(R"({"messageId":")" + commentKey + R"("})", [&] {
        std::string out;
        body(removedComment[0], "listRemove").get("elements").asArray()[0].asObject().write(out);
        return out;
    }());
    EXPECT_EQ("clearListCommentsSplat " + uriB("Shop"), b.m_marks->calls.back());
    std::vector<GroupTaskList> lists;
    ASSERT_TRUE(b.m_tasks->listGroupTaskLists(m_groupB, lists));
    ASSERT_EQ(1u, lists.size());
    EXPECT_EQ("Home", lists[0].name);

    // Clearing the group from the UI empties each list's items and comments before the lists.
    a.m_ui.clear();
    a.m_groups->clearGroupFromUi(*a.m_database->getGroup(m_groupA));
    auto const order = uiOrder(a);
    auto const at = [&](std::string const& entry) {
        return std::find(order.begin(), order.end(), entry) - order.begin();
    };
    EXPECT_LT(at("listAll groupListItem"), at("listAll groupListComment"));
    EXPECT_LT(at("listAll groupListComment"), at("listAll groupList"));
    EXPECT_LT(at("listAll groupList"), std::ptrdiff_t(order.size()));
    EXPECT_EQ(uriA("Home"), body(a.uiMessages("listAll", "groupListItem").at(0), "listAll").get("id").asString());
}

// The UI may ask for the items of a list whose creation has not reached this phone yet: it gets an
// empty list at once, and the items as they arrive. Outside the phone's groups it gets no answer.
TEST_F(TaskManagerTest, ItemsOfAListNotHereYetAreEmptyUntilTheListArrives) {
    joinedGroup();
    a.request(R"({"groupListStartNew":{"groupUri":")" + data::Group::makeUri(m_groupA) + R"(","name":"Shop"}})");
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Milk"}})");
    ASSERT_FALSE(b.m_database->tableExists(m_groupB, "Lists:Shop"));
    b.m_ui.clear();
    b.request(R"({"requestListAll":{"type":"groupListItem","id":")" + uriB("Shop") + R"("}})");
    EXPECT_EQ((std::vector<std::string>{"listAll groupListItem", "listChunk groupListItem"}), uiOrder(b));
    ASSERT_EQ(1u, b.uiMessages("listAll", "groupListItem").size());
    EXPECT_EQ(uriB("Shop"), body(b.uiMessages("listAll", "groupListItem")[0], "listAll").get("id").asString());
    ASSERT_EQ(1u, b.uiMessages("listChunk", "groupListItem").size());
    auto const& chunk = body(b.uiMessages("listChunk", "groupListItem")[0], "listChunk");
    EXPECT_TRUE(chunk.get("elements").asArray().empty());
    EXPECT_TRUE(chunk.get("last").asScalar().asBool());

    settle();
    auto const added = b.uiMessages("listAdd", "groupListItem");
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(uriB("Shop"), body(added[0], "listAdd").get("id").asString());
    EXPECT_EQ("Milk", body(added[0], "listAdd").get("elements").asArray()[0].asObject().get("itemName").asString());

    b.m_ui.clear();
    b.request(R"({"requestListAll":{"type":"groupListItem","id":")" + GroupTaskList::makeUri(999, "Shop") + R"("}})");
    EXPECT_TRUE(b.m_ui.empty());
}

// A burst of adds within one millisecond (the clock does not move) keeps every item, on both phones.
TEST_F(TaskManagerTest, ItemsAddedWithinOneMillisecondAreEachKept) {
    joinedGroup();
    a.request(R"({"groupListStartNew":{"groupUri":")" + data::Group::makeUri(m_groupA) + R"(","name":"Shop"}})");
    settle();
    std::vector<std::string> const names{"Milk", "Eggs", "Bread"};
    for (std::string const& name : names)
        a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":")" + name +
                  R"("}})");
    settle();
    for (GroupPhone* phone : {&a, &b}) {
        std::set<std::string> ids;
        std::set<std::string> kept;
        for (data::GroupTaskItem const& item : items(*phone, phone == &a ? m_groupA : m_groupB, "Shop")) {
            ids.insert(item.itemId);
            kept.insert(item.itemName);
        }
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), kept) << phone->m_profile.m_pin;
        EXPECT_EQ(names.size(), ids.size()) << phone->m_profile.m_pin;
    }
}

TEST_F(TaskManagerTest, FailingStepsLogAndChangeNothing) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})");
    std::uint32_t const other = a.createGroup("Other");
    a.request(R"({"groupListStartNew":{"groupUri":")" + data::Group::makeUri(other) + R"(","name":"Far"}})");
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Milk"}})");
    std::string const milk = std::to_string(a.m_listNow) + "/0a0a0a0a";
    settle();
    std::string const far = GroupTaskList::makeUri(other, "Far");
    std::string const nope = GroupTaskList::makeUri(m_groupA, "Nope");
    auto const snapshot = [&] {
        std::vector<Rows> out;
        for (std::uint32_t id : {m_groupA, other}) {
            database::SharedDatabase::TableList tables;
            a.m_database->findTablesLike(id, "%", tables);
            for (auto const& table : tables) out.push_back(rows(a, id, table.first));
            out.push_back(Rows{{"tables", {std::to_string(tables.size()), 0, ""}}});
        }
        return out;
    };
    struct Case {
        std::string request;
        char const* log;
    } const cases[] = {
        {R"({"groupListItemEdit":{"groupListUri":")" + nope + R"(","itemId":")" + milk + R"(","itemName":"x"}})",
         "TaskManager::handleEditTaskItemRequest - can't find task list with uri : "},
        {R"({"groupListItemEdit":{"groupListUri":")" + uriA("Shop") + R"(","itemId":"1/0a0a0a0a","itemName":"x"}})",
         "TaskManager::getTaskItem - can't get record"},
        {R"({"groupListItemEdit":{"groupListUri":")" + far + R"(","itemId":")" + milk + R"(","itemName":"x"}})",
         "TaskManager::getTaskItem - can't get record"},
        {R"({"groupListItemDelete":{"groupListUri":")" + nope + R"(","itemId":")" + milk + R"("}})",
         "TaskManager::handleDeleteTaskItemRequest - unable to find task list with uri : "},
        {R"({"groupListItemDelete":{"groupListUri":")" + far + R"(","itemId":")" + milk +
             R"(","removeDeletedItem":true}})",
         "Couldn't get item"},
        {R"({"groupListItemRestore":{"groupListUri":")" + nope + R"(","itemId":")" + milk + R"("}})",
         "TaskManager::handleRestoreTaskItemRequest - can't find task list with uri : "},
        {R"({"groupListItemCopy":{"groupListUriSource":")" + far + R"(","itemId":")" + milk +
             R"(","groupListUriDestination":")" + uriA("Shop") + R"("}})",
         "Couldn't get item"},
        {R"({"groupListItemCopy":{"groupListUriSource":")" + uriA("Shop") + R"(","itemId":")" + milk +
             R"(","groupListUriDestination":")" + nope + R"("}})",
         "TaskManager::prv_createTaskItem - Cannot find task list with uri : "},
        {R"({"groupListItemMove":{"groupListUriSource":")" + uriA("Shop") + R"(","itemId":")" + milk +
             R"(","groupListUriDestination":"tuqpim://groupList/x"}})",
         "Couldn't create item"},
        {R"({"groupListItemCreateNew":{"groupListUri":")" + nope + R"(","itemName":"x"}})",
         "TaskManager::handleAddTaskItemRequest - Cannot find create item"},
        {R"({"groupListDiscuss":{"groupListUri":")" + nope + R"(","message":"hi"}})",
         "TUQ::core::TaskManager::handleDiscussTaskListRequest: Error - Unable to find task list with uri="},
        {R"({"groupListDiscuss":{"groupListUri":")" + uriA("Shop") + R"(","message":" \t "}})",
         "Received empty message string for groupListDiscuss"},
        {R"({"groupListDelete":{"groupListUri":")" + nope + R"("}})",
         "TaskManager::getGroupTaskList - Unable to get table"},
        {R"({"groupListDelete":{"groupListUri":"tuqpim://x"}})", "exception in parsing the list uri:"},
        {R"({"groupListStartNew":{"groupUri":"tuqpim://group/999","name":"New"}})",
         "TaskManager::handleStartTaskList - failed to create GroupTaskList"},
        {R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})",
         "could not create group task list"},
        {R"({"requestListAll":{"type":"groupListItem","id":"tuqpim://groupList/5"}})",
         "::loadAll(): No '-' in listId: "},
        {R"({"requestListAll":{"type":"groupListItem","id":"tuqpim://group/5-a"}})", "::loadAll(): invalid listId: "},
        {R"({"requestListAll":{"type":"groupList","id":"tuqpim://group/x"}})", "::loadAll() no groupId with groupUri="},
        {R"({"requestListAll":{"type":"groupListComment","id":")" + nope + R"("}})",
         "Unable to find task list from uri"},
        {R"({"requestListAll":{"type":"groupUpdates"}})", "No listId; cannot load group updates"},
        {R"({"groupClearSplatUpdate":{"groupUri":"tuqpim://group/999"}})", "clearSplatUpdates Failed to find group"},
        {R"({"groupClearSplatUpdate":{"groupUri":")" + groupUri + R"(","updateId":"Update-1"}})",
         "clearSplatUpdates Failed to find update in the database"},
    };
    auto const before = snapshot();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.request);
        a.m_ui.clear();
        std::size_t const sent = m_air.sent;
        std::size_t const events = a.m_events.events.size();
        LogCapture log;
        a.request(c.request);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_TRUE(a.m_ui.empty());
        EXPECT_EQ(sent, m_air.sent);
        EXPECT_TRUE(m_air.flying.empty());
        EXPECT_EQ(events, a.m_events.events.size());
        EXPECT_TRUE(before == snapshot());
    }
}

TEST_F(TaskManagerTest, ReceivedRecordsThatDoNotConvertAreSkipped) {
    joinedGroup();
    a.request(R"({"groupListStartNew":{"groupUri":")" + data::Group::makeUri(m_groupA) + R"(","name":"Shop"}})");
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Milk"}})");
    settle();
    // A member writes an item value that does not decode, one of the wrong kind, a bad comment.
    tick();
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>("2/0a0a0a0a", std::vector<std::uint8_t>{0, 9, 'x'}));
    records.push_back(std::make_unique<database::Record>("3/0a0a0a0a", std::string("text")));
    records.push_back(std::make_unique<database::Record>("no-slash", std::string("c")));
    records.push_back(std::make_unique<database::Record>(".Other", std::string("x")));
    LogCapture log;
    ASSERT_TRUE(a.m_sender->processRecordsForGroup(m_groupA,
                                                   {"Lists:Shop", "Lists:Shop", "ListC:Shop", "~Metadata:Lists:Shop"},
                                                   records, {}, sync::RecordOperation::Add, true));
    settle();
    EXPECT_TRUE(log.contains("GroupTaskItem::fromRecord(): Couldn't deserialize record: "));
    EXPECT_TRUE(log.contains("Problem extracting GroupTaskListComment from Record."));
    // The list still lists its good item, and the service goes on.
    auto const listed = items(b, m_groupB, "Shop");
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ("Milk", listed[0].itemName);
    std::vector<data::GroupTaskListComment> comments;
    EXPECT_TRUE(b.m_tasks->listGroupTaskListComments(GroupTaskList(*b.m_database, m_groupB, "Shop"), comments));
    EXPECT_TRUE(comments.empty());
    EXPECT_TRUE(b.m_database->tableExists(m_groupB, "Lists:Shop"));
    tick();
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Tea"}})");
    settle();
    EXPECT_EQ(2u, items(b, m_groupB, "Shop").size());

    // An item whose list B does not have yet makes the list: listAdd "groupList", then the item.
    tick();
    b.m_ui.clear();
    data::GroupTaskItem fresh(*a.m_database, m_groupA, uriA("Fresh"), "9/0a0a0a0a");
    fresh.itemName = "First";
    database::Record record = fresh.toRecord();
    ASSERT_TRUE(a.m_sender->processRecordForGroup(m_groupA, "Lists:Fresh", record, sync::RecordOperation::Add, true));
    settle();
    EXPECT_EQ((std::vector<std::string>{"listAdd groupList", "listAdd groupListItem"}), [&] {
        std::vector<std::string> lists;
        for (std::string const& entry : uiOrder(b))
            if (entry.find("groupList") != std::string::npos) lists.push_back(entry);
        return lists;
    }());
    EXPECT_EQ("ListCreate 0a0a0a0a " + std::to_string(m_groupB) + " Fresh -",
              b.m_events.events.at(b.m_events.events.size() - 2));
}

TEST_F(TaskManagerTest, FeedKeepsAHundredUpdatesNewerThanTheJoinTime) {
    m_groupA = a.createGroup("Team");
    ASSERT_NE(0u, m_groupA);
    std::uint64_t const joined = a.m_database->getSelfJoinTimeForGroup(m_groupA);
    ASSERT_NE(0u, joined);
    std::string const groupUri = data::Group::makeUri(m_groupA);
    auto const update = [&](std::uint64_t time, std::string const& itemName) {
        return GroupUpdateItem(a.m_updates->nameResolver(), time, a.m_updates->newUpdateId(),
                               GroupUpdateItem::ListItemNew, "tuqpim://groupContact/0b0b0b0b",
                               orv::pin::Pin("0b0b0b0b"), std::string("1/0b0b0b0b"), boost::none, uriA("Shop"),
                               boost::none, boost::none, std::string("Shop"), itemName, true);
    };
    // Content from the join time itself is not kept.
    EXPECT_FALSE(a.m_updates->addUpdate(update(joined, "same"), m_groupA));
    EXPECT_EQ(0, a.m_database->getGlobalSplatCount("UPDATES"));

    a.m_ui.clear();
    std::vector<std::string> ids;
    for (int i = 0; i < 105; ++i) {
        ++a.m_now;
        GroupUpdateItem const item = update(joined + 1 + i, "n" + std::to_string(i));
        ids.push_back(item.updateId);
        ASSERT_TRUE(a.m_updates->addUpdate(item, m_groupA));
    }
    EXPECT_EQ(105u, a.uiMessages("listAdd", "groupUpdates").size());
    EXPECT_EQ(105u, a.uiMessages("listChange", "group").size());
    // Each update past the hundredth takes the oldest off the feed as it comes, and off the mark,
    // which counts what the feed shows.
    EXPECT_EQ(100, a.m_database->getGlobalSplatCount("UPDATES"));
    auto const removes = a.uiMessages("listRemove", "groupUpdates");
    ASSERT_EQ(5u, removes.size());
    for (std::size_t i = 0; i < removes.size(); ++i) {
        auto const& removed = body(removes[i], "listRemove").get("elements").asArray();
        ASSERT_EQ(1u, removed.size());
        EXPECT_EQ(ids[i], removed[0].asObject().get("updateId").asString());
    }
    // Update ids stay apart on a clock that does not move.
    EXPECT_EQ(105u, std::set<std::string>(ids.begin(), ids.end()).size());

    a.m_ui.clear();
    core::GroupUpdateManager::Items all;
    ASSERT_TRUE(a.m_updates->getUpdates(m_groupA, all));
    ASSERT_EQ(100u, all.size());
    EXPECT_EQ(ids.back(), all.front()->updateId);
    EXPECT_TRUE(a.uiMessages("listRemove", "groupUpdates").empty());
    EXPECT_EQ(100u, rows(a, m_groupA, Names::InternalUpdates).size());
    EXPECT_FALSE(a.m_updates->getUpdate(m_groupA, ids[0]));
    a.m_ui.clear();
    a.request(R"({"requestListAll":{"type":"groupUpdates","id":")" + groupUri + R"("}})");
    ASSERT_FALSE(a.uiMessages("listAll", "groupUpdates").empty());

    // Reading one update marks it read and lowers the mark by one; again, by none.
    Rows const times = rows(a, m_groupA, Names::InternalUpdates);
    ++a.m_now;
    a.m_ui.clear();
    a.request(R"({"groupClearSplatUpdate":{"groupUri":")" + groupUri + R"(","updateId":")" + ids[50] + R"("}})");
    EXPECT_EQ(99, a.m_database->getGlobalSplatCount("UPDATES"));
    EXPECT_EQ(1u, a.uiMessages("listChange", "groupUpdates").size());
    EXPECT_FALSE(a.m_updates->getUpdate(m_groupA, ids[50])->isUnread);
    a.request(R"({"groupClearSplatUpdate":{"groupUri":")" + groupUri + R"(","updateId":")" + ids[50] + R"("}})");
    EXPECT_EQ(99, a.m_database->getGlobalSplatCount("UPDATES"));
    // Without a group every update is read and the mark goes, in one commit and one message to the
    // UI; the feed keeps its order.
    a.m_ui.clear();
    int commits = 0;
    sqlite3_commit_hook(
        a.m_database->database().handle(),
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);
    a.request(R"({"groupClearSplatUpdate":{}})");
    sqlite3_commit_hook(a.m_database->database().handle(), nullptr, nullptr);
    EXPECT_FALSE(a.m_database->hasGlobalSplat("UPDATES"));
    EXPECT_EQ(1, commits) << "the 99 unread updates and the mark";
    auto const changes = a.uiMessages("listChange", "groupUpdates");
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(99u, body(changes[0], "listChange").get("elements").asArray().size());
    Rows const after = rows(a, m_groupA, Names::InternalUpdates);
    ASSERT_EQ(times.size(), after.size());
    for (auto const& [key, row] : times) EXPECT_EQ(std::get<1>(row), std::get<1>(after.at(key)));
    all.clear();
    ASSERT_TRUE(a.m_updates->getUpdates(m_groupA, all));
    for (auto const& item : all) EXPECT_FALSE(item->isUnread);
    {
        // More unread updates than the feed keeps: the mark counts the hundred it keeps, as the
        // user sees them, not those its limit took off unread; read at once, the hundred are
        // marked read and the mark goes.
        for (int i = 0; i < 105; ++i) {
            ++a.m_now;
            ASSERT_TRUE(a.m_updates->addUpdate(update(joined + 1000 + i, "more" + std::to_string(i)), m_groupA));
            EXPECT_EQ(std::min(i + 1, 100), a.m_database->getGlobalSplatCount("UPDATES")) << i;
        }
        EXPECT_EQ(100u, rows(a, m_groupA, Names::InternalUpdates).size());
        LogCapture log;
        a.m_ui.clear();
        a.request(R"({"groupClearSplatUpdate":{"groupUri":")" + groupUri + R"("}})");
        EXPECT_FALSE(log.contains("Failed to update record"));
        EXPECT_FALSE(a.m_database->hasGlobalSplat("UPDATES"));
        EXPECT_EQ(100u, rows(a, m_groupA, Names::InternalUpdates).size());
        core::GroupUpdateManager::Items kept;
        ASSERT_TRUE(a.m_updates->getUpdates(m_groupA, kept));
        for (auto const& item : kept) EXPECT_FALSE(item->isUnread) << item->updateId;
        auto const read = a.uiMessages("listChange", "groupUpdates");
        ASSERT_EQ(1u, read.size());
        EXPECT_EQ(100u, body(read[0], "listChange").get("elements").asArray().size());
    }

    // A group that ignores updates still stores and shows them, without raising the mark.
    database::Record ignore(database::DataTableRecordKey::IgnoreUpdates, std::string("1"));
    ASSERT_TRUE(
        a.m_groups->processChangeRecord(m_groupA, ignore, Names::InternalData, sync::RecordOperation::Add, false));
    a.m_ui.clear();
    ++a.m_now;
    ASSERT_TRUE(a.m_updates->addUpdate(update(joined + 500, "quiet"), m_groupA));
    EXPECT_EQ(1u, a.uiMessages("listAdd", "groupUpdates").size());
    EXPECT_FALSE(a.m_database->hasGlobalSplat("UPDATES"));
}

// B's account came to this phone from A's PIN (a device switch): what A's phone writes in a list is
// B's own on B's phone, named by B's PIN as the UI is told of it, without a feed update or a mark,
// while the stored records keep their writer. Another member's stays theirs.
TEST_F(TaskManagerTest, WhatAFormerPhoneOfTheUserWritesInAListIsTheUsers) {
    joinedGroup();
    ASSERT_TRUE(b.m_profile.addFormerPin(a.pin()));
    std::string const groupUri = data::Group::makeUri(m_groupA);
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})");
    settle();
    b.m_ui.clear();
    tick();
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") +
              R"(","itemName":"Milk","assignedToContactUri":"tuqpim://groupContact/0A0A0A0A"}})");
    tick();
    a.request(R"({"groupListDiscuss":{"groupListUri":")" + uriA("Shop") + R"(","message":"Fresh"}})");
    settle();
    std::string const own = "tuqpim://groupContact/0B0B0B0B";
    // A text member of the one element of the last UI message of that kind and type.
    auto const shown = [&](std::string const& kind, std::string const& type, std::string const& field) {
        auto const elements = orv::json::parser::Value::parse(elementsOf(b.m_ui, kind, type));
        EXPECT_EQ(1u, elements.asArray().size()) << kind << " " << type;
        return elements.asArray().empty() ? std::string() : elements.asArray()[0].asObject().get(field).asString();
    };
    auto const item = [&](std::string const& kind, std::string const& field) {
        return shown(kind, "groupListItem", field);
    };
    auto const comment = [&](std::string const& kind, std::string const& field) {
        return shown(kind, "groupListComment", field);
    };
    for (char const* field : {"creatorUri", "lastEditorUri", "assignedToContactUri"})
        EXPECT_EQ(own, item("listAdd", field)) << field;
    EXPECT_EQ(own, comment("listAdd", "senderUri"));
    std::string const milk = std::to_string(a.m_listNow - 1000) + "/0a0a0a0a";
    EXPECT_FALSE(b.m_tasks->getTaskItem(uriB("Shop"), milk)->incoming);
    EXPECT_TRUE(updateTypes(b, m_groupB).empty());
    EXPECT_FALSE(b.m_database->hasGlobalSplat("UPDATES"));
    // Listed again: the same; the records keep A as their writer and the comment its key.
    b.request(R"({"requestListAll":{"type":"groupListItem","id":")" + uriB("Shop") + R"("}})");
    b.request(R"({"requestListAll":{"type":"groupListComment","id":")" + uriB("Shop") + R"("}})");
    for (char const* field : {"creatorUri", "lastEditorUri", "assignedToContactUri"})
        EXPECT_EQ(own, item("listAll", field)) << field;
    EXPECT_EQ(own, comment("listAll", "senderUri"));
    EXPECT_EQ(data::GroupTaskListComment::makeMessageId(a.m_listNow, orv::pin::Pin(a.pin())),
              comment("listAll", "messageId"));
    EXPECT_EQ("0a0a0a0a", std::get<2>(rows(b, m_groupB, "Lists:Shop").at(milk)));
    EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", *b.m_tasks->getTaskItem(uriB("Shop"), milk)->creator);

    // Without the former PIN, A is another member again.
    b.m_profile.m_formerPins.clear();
    b.request(R"({"requestListAll":{"type":"groupListItem","id":")" + uriB("Shop") + R"("}})");
    b.request(R"({"requestListAll":{"type":"groupListComment","id":")" + uriB("Shop") + R"("}})");
    for (char const* field : {"creatorUri", "lastEditorUri", "assignedToContactUri"})
        EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", item("listAll", field)) << field;
    EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", comment("listAll", "senderUri"));
    EXPECT_TRUE(b.m_tasks->getTaskItem(uriB("Shop"), milk)->incoming);
}

// A list started without items reaches the other member's UI with its table: listAdd "groupList"
// once, and its first item later adds only the item. Other tables created there announce no list.
TEST_F(TaskManagerTest, AListStartedEmptyIsAnnouncedToTheOtherMembersUiWithItsTable) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    b.m_ui.clear();
    b.m_events.events.clear();
    a.request(R"({"groupListStartNew":{"groupUri":")" + groupUri + R"(","name":"Shop"}})");
    settle();
    ASSERT_TRUE(b.m_database->tableExists(m_groupB, "Lists:Shop"));
    auto const added = b.uiMessages("listAdd", "groupList");
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(data::Group::makeUri(m_groupB), body(added[0], "listAdd").get("id").asString());
    EXPECT_EQ(uriB("Shop"), body(added[0], "listAdd").get("elements").asArray()[0].asObject().get("uri").asString());
    EXPECT_EQ((std::vector<std::string>{"ListCreate 0a0a0a0a " + std::to_string(m_groupB) + " Shop -"}),
              b.m_events.events);

    b.m_ui.clear();
    tick();
    a.request(R"({"groupListItemCreateNew":{"groupListUri":")" + uriA("Shop") + R"(","itemName":"Milk"}})");
    settle();
    EXPECT_TRUE(b.uiMessages("listAdd", "groupList").empty());
    EXPECT_EQ(1u, b.uiMessages("listAdd", "groupListItem").size());
}

}  // namespace
}  // namespace tuq::test
