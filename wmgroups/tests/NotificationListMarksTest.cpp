// The notification manager's marks of shared lists on a simulated phone with a real groups
// database: an item, a list's comments and the list itself raise the lobby tile, the group tile and
// "LISTS"; clearing the last one takes them down again, and the marks of a list whose name extends
// another's stay where they are.
#include "runtime/io/AsyncLoop.h"
#include "wmgroups/core/StoredUnreadMarks.h"
#include "wmgroups/data/GroupTaskItemContent.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/tests/GroupPhone.h"

#include <set>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using data::GroupTaskList;

class NotificationListMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.request(R"({"groupCreateNew":{"name":"Team","description":"about","cookie":"c1"}})");
        std::vector<std::uint32_t> ids;
        a.m_database->readGroupIds(ids);
        ASSERT_EQ(1u, ids.size());
        m_group = a.m_groups->getGroup(ids[0]);
        ASSERT_TRUE(m_group);
        m_joined = a.m_database->getSelfJoinTimeForGroup(m_group->id);
        ASSERT_NE(0u, m_joined);
        for (char const* name : {"Shop", "Shopping"})
            ASSERT_TRUE(a.m_tasks->handleStartTaskList(m_group->uri, name, core::RequestContext()));
        data::GroupTaskItemContent content;
        content.itemName = "Milk";
        ASSERT_TRUE(a.m_tasks->handleAddTaskItemRequest(list("Shop"), content, core::RequestContext()));
        std::vector<data::GroupTaskItem> items;
        a.m_tasks->listGroupTaskItemsByName(m_group->id, "Shop", items);
        ASSERT_EQ(1u, items.size());
        m_item = std::make_unique<data::GroupTaskItem>(items[0]);
        a.m_ui.clear();
    }
    std::string list(std::string const& name) const { return GroupTaskList::makeUri(m_group->id, name); }
    std::unique_ptr<data::GroupTaskList> listOf(std::string const& name) {
        return a.m_tasks->getGroupTaskListByUri(list(name));
    }
    // The group's marks, with the group's URI written as "G" and the lists' prefix as "L:".
    std::set<std::string> marks() {
        std::vector<database::DatabaseManager::RecordPtr> records;
        a.m_database->getRecords(m_group->id, Names::InternalSplat, records);
        std::set<std::string> keys;
        std::string const lists = GroupTaskList::makeUri(m_group->id, "");
        for (auto const& record : records) {
            std::string key = record->key;
            if (key.compare(0, lists.size(), lists) == 0) key = "L:" + key.substr(lists.size());
            if (key.compare(0, m_group->uri.size(), m_group->uri) == 0) key = "G" + key.substr(m_group->uri.size());
            keys.insert(key);
        }
        return keys;
    }
    std::set<std::string> below(std::initializer_list<char const*> keys) {
        std::set<std::string> out;
        for (char const* key : keys) out.insert(std::string(key) == "item" ? "L:Shop/" + m_item->itemId : key);
        return out;
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    std::unique_ptr<data::Group> m_group;
    std::unique_ptr<data::GroupTaskItem> m_item;
    std::uint64_t m_joined = 0;
};

TEST_F(NotificationListMarksTest, MarksRiseWithTheirTilesAndGoWithTheLastOne) {
    core::NotificationManager& notes = *a.m_notifications;
    // Content from the moment of the joining is not new.
    EXPECT_FALSE(notes.addListItemSplat(*m_group, *m_item, m_joined));
    EXPECT_TRUE(marks().empty());

    ASSERT_TRUE(notes.addListItemSplat(*m_group, *m_item, m_joined + 1));
    EXPECT_EQ(below({"item", "L:Shop", "G/GROUPLOBBYLIST", "G"}), marks());
    EXPECT_TRUE(notes.hasGlobalSplat("LISTS"));
    EXPECT_EQ(1u, a.uiMessages("listChange", "groupListItem").size());
    EXPECT_EQ(1u, a.uiMessages("listChange", "groupList").size());
    ASSERT_TRUE(notes.addListCommentSplat(*m_group, *listOf("Shopping"), m_joined + 1));
    EXPECT_EQ(below({"item", "L:Shop", "L:Shopping/COMMENT", "L:Shopping", "G/GROUPLOBBYLIST", "G"}), marks());

    // The last mark of "Shop" takes the list's own; "Shopping", whose name extends it, keeps its marks.
    a.m_ui.clear();
    ASSERT_TRUE(notes.clearListItemSplat(*m_group, *m_item));
    EXPECT_EQ(below({"L:Shopping/COMMENT", "L:Shopping", "G/GROUPLOBBYLIST", "G"}), marks());
    EXPECT_TRUE(notes.hasGlobalSplat("LISTS"));
    EXPECT_EQ(1u, a.uiMessages("listChange", "groupListItem").size());
    EXPECT_FALSE(notes.clearListItemSplat(*m_group, *m_item));

    ASSERT_TRUE(notes.clearListCommentsSplat(*m_group, *listOf("Shopping")));
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(notes.hasGlobalSplat("LISTS"));
    EXPECT_FALSE(notes.clearListSplat(*m_group, *listOf("Shopping")));
}

TEST_F(NotificationListMarksTest, ByUriFormsClearByKeyWhenTheListIsGone) {
    core::NotificationManager& notes = *a.m_notifications;
    std::string const gone = list("Gone");
    struct Case {
        std::string key;
        std::function<bool()> clear;
    } const cases[] = {
        {gone, [&] { return notes.clearListSplat(*m_group, gone); }},
        {gone + "/COMMENT", [&] { return notes.clearListCommentsSplat(*m_group, gone); }},
        {gone + "/x1", [&] { return notes.clearListItemSplat(*m_group, gone, "x1"); }},
    };
    for (auto const& c : cases) {
        ASSERT_TRUE(notes.isSplatNeeded(*m_group, c.key, m_joined + 1));
        ASSERT_TRUE(notes.addLobbyListsSplat(*m_group));
        ASSERT_TRUE(notes.setGlobalSplat("LISTS"));
        EXPECT_TRUE(c.clear()) << c.key;
        EXPECT_TRUE(marks().empty()) << c.key;
        EXPECT_FALSE(notes.hasGlobalSplat("LISTS")) << c.key;
    }
    // A list that exists is cleared through its own form.
    ASSERT_TRUE(notes.addListCommentSplat(*m_group, *listOf("Shop"), m_joined + 1));
    EXPECT_TRUE(notes.clearListCommentsSplat(*m_group, list("Shop")));
    EXPECT_TRUE(marks().empty());
}

// The task manager's marks, given the notification manager, are the notification manager's.
TEST_F(NotificationListMarksTest, StoredMarksHandTheListMarksToTheNotificationManager) {
    core::StoredUnreadMarks stored(*a.m_database, a.m_notifications.get());
    core::UnreadMarks& marksOf = stored;
    ASSERT_TRUE(marksOf.addListItemSplat(*m_group, *m_item, m_joined + 1));
    EXPECT_EQ(below({"item", "L:Shop", "G/GROUPLOBBYLIST", "G"}), marks());
    EXPECT_TRUE(a.m_notifications->hasGlobalSplat("LISTS"));
    ASSERT_TRUE(marksOf.clearListItemSplat(*m_group, *m_item));
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(a.m_notifications->hasGlobalSplat("LISTS"));
}

}  // namespace
}  // namespace tuq::test
