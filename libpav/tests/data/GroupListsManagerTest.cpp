// The shared lists of the groups over a fed pipe: collections shared while held, the list hidden
// for an undoable delete (a list view must keep showing what the view holds), look-ups that do not
// see it, and the wait for a started list.
#include "ModelSupport.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pavui/DataModelAdapter.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString group = "tuqpim://group/1";

QString listUri(int n) { return QStringLiteral("tuqpim://groupList/1_%1").arg(n); }

QString lists(const QList<int>& numbers) {
    QStringList elements;
    for (int n : numbers) elements << QStringLiteral(R"({"uri":"%1","name":"L%2"})").arg(listUri(n)).arg(n);
    return elements.join(',');
}

QStringList names(const GroupListsManager::ListView::Handle& view) {
    QStringList out;
    for (int i = 0; i < view->size(); ++i) out << view->at(i).name();
    return out;
}

class GroupListsManagerTest : public ::testing::Test {
protected:
    void listLists(const QList<int>& numbers) {
        m_pipe.deliver(R"({"listAll":{"type":"groupList","id":")" + group + "\"}}");
        m_pipe.deliver(R"({"listChunk":{"type":"groupList","id":")" + group + R"(","last":true,"elements":[)" +
                       lists(numbers) + "]}}");
    }

    test::ListPipe m_pipe;
    QSharedPointer<GroupManager> m_groups{new GroupManager(m_pipe.lists, {}, {})};
    QSharedPointer<GroupListsManager> m_manager{m_groups->groupListsManager()};
};

TEST_F(GroupListsManagerTest, CollectionsAreSharedWhileHeldAndAskedForAgainAfter) {
    m_pipe.takeSent();
    const QString askLists = R"({"requestListAll":{"type":"groupList","id":")" + group + "\"}}";
    const QString askItems = R"({"requestListAll":{"type":"groupListItem","id":")" + listUri(1) + "\"}}";
    const QString askComments = R"({"requestListAll":{"type":"groupListComment","id":")" + listUri(1) + "\"}}";
    {
        const GroupListsManager::ListView::Handle view = m_manager->groupLists(group);
        const GroupListsManager::ItemList::Handle items = m_manager->listItems(listUri(1));
        const GroupListsManager::CommentList::Handle comments = m_manager->listComments(listUri(1));
        EXPECT_EQ(m_manager->groupLists(group), view);
        EXPECT_EQ(m_manager->listItems(listUri(1)), items);
        EXPECT_EQ(m_manager->listComments(listUri(1)), comments);
        EXPECT_EQ(m_pipe.takeSent(), QStringList({askLists, askItems, askComments}));
    }
    const GroupListsManager::ListView::Handle view = m_manager->groupLists(group);
    const GroupListsManager::ItemList::Handle items = m_manager->listItems(listUri(1));
    const GroupListsManager::CommentList::Handle comments = m_manager->listComments(listUri(1));
    EXPECT_EQ(m_pipe.takeSent(), QStringList({askLists, askItems, askComments}));
}

TEST_F(GroupListsManagerTest, AHiddenListLeavesTheViewUntilShownOrRemoved) {
    const GroupListsManager::ListView::Handle view = m_manager->groupLists(group);
    pavtest::MirroredList mirror(new DataModelAdapter<GroupList>(DataModelAdapter<GroupList>::List(view.data())));
    QStringList told;
    iface::ObservableListImplFunctorAdapter watch(
        view.data(), [&](int i) { told << QStringLiteral("added %1").arg(i); },
        [&](int i) { told << QStringLiteral("updated %1").arg(i); },
        [&](int i) { told << QStringLiteral("removed %1").arg(i); },
        [&](const iface::ObservableListBase::Mapper&) { told << "reset"; });
    listLists({1, 2, 3});
    told.clear();
    const struct Step {
        const char* what;
        std::function<void()> act;
        QStringList shown;
        QStringList told;
    } steps[] = {
        {"a list the view does not show changes nothing",
         [&] { m_manager->hideList(group, listUri(7)); },
         {"L1", "L2", "L3"},
         {}},
        {"another letter case is another list",
         [&] { m_manager->hideList(group, listUri(2).toUpper()); },
         {"L1", "L2", "L3"},
         {}},
        {"nothing hidden: showing resets the view",
         [&] { m_manager->showHiddenLists(group); },
         {"L1", "L2", "L3"},
         {"reset"}},
        {"hide the second", [&] { m_manager->hideList(group, listUri(2)); }, {"L1", "L3"}, {"removed 1"}},
        {"show it again", [&] { m_manager->showHiddenLists(group); }, {"L1", "L2", "L3"}, {"added 1"}},
        {"hide the first", [&] { m_manager->hideList(group, listUri(1)); }, {"L2", "L3"}, {"removed 0"}},
        {"hiding the third shows the first again",
         [&] { m_manager->hideList(group, listUri(3)); },
         {"L1", "L2"},
         {"added 0", "removed 2"}},
        {"a list added after the hidden one",
         [&] {
             m_pipe.deliver(R"({"listAdd":{"type":"groupList","id":")" + group + R"(","elements":[)" + lists({4}) +
                            "]}}");
         },
         {"L1", "L2", "L4"},
         {"added 2"}},
        {"the hidden list's removal leaves nothing hidden",
         [&] {
             m_pipe.deliver(R"({"listRemove":{"type":"groupList","id":")" + group + R"(","elements":[{"uri":")" +
                            listUri(3) + "\"}]}}");
         },
         {"L1", "L2", "L4"},
         {}},
        {"and showing then resets", [&] { m_manager->showHiddenLists(group); }, {"L1", "L2", "L4"}, {"reset"}},
    };
    for (const Step& step : steps) {
        step.act();
        iface::testing::turnLoop();
        EXPECT_EQ(names(view), step.shown) << step.what;
        EXPECT_EQ(told, step.told) << step.what;
        EXPECT_EQ(mirror.compare(), QString()) << step.what;
        told.clear();
    }
}

TEST_F(GroupListsManagerTest, LookupsSeeOnlyShownListsAndFindTheirGroup) {
    const GroupManager::GroupList::Handle groups = m_groups->groups();
    m_pipe.deliver(R"({"listAll":{"type":"group"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"tuqpim://group/1"}]}})");
    EXPECT_FALSE(m_manager->hasList(listUri(1), group)) << "nobody holds the view: a new one, still empty";
    EXPECT_EQ(m_groups->groupForList(listUri(1)).uri(), "");
    const GroupListsManager::ListView::Handle view = m_manager->groupLists(group);
    listLists({1, 2});
    EXPECT_TRUE(m_manager->hasList(listUri(2), group));
    EXPECT_EQ(m_manager->findList(group, listUri(2)).name(), "L2");
    EXPECT_EQ(m_groups->groupForList(listUri(2)).uri(), group);
    m_manager->hideList(group, listUri(2));
    EXPECT_FALSE(m_manager->hasList(listUri(2), group));
    EXPECT_TRUE(m_manager->findList(group, listUri(2)) == GroupList());
    EXPECT_EQ(m_groups->groupForList(listUri(2)).uri(), "");
    EXPECT_FALSE(m_manager->hasList(listUri(1).toUpper(), group));
}

TEST_F(GroupListsManagerTest, AnItemIsFoundOnlyOnceTheWholeListArrived) {
    const GroupListsManager::ItemList::Handle items = m_manager->listItems(listUri(1));
    const QString item = R"({"itemId":"I1","itemName":"Milk","dueDate":"1700000000"})";
    m_pipe.deliver(R"({"listAll":{"type":"groupListItem","id":")" + listUri(1) + "\"}}");
    m_pipe.deliver(R"({"listChunk":{"type":"groupListItem","id":")" + listUri(1) + R"(","last":false,"elements":[)" +
                   item + "]}}");
    EXPECT_TRUE(m_manager->findItem(listUri(1), "I1") == GroupListItem()) << "still loading";
    m_pipe.deliver(R"({"listChunk":{"type":"groupListItem","id":")" + listUri(1) + R"(","last":true,"elements":[]}})");
    EXPECT_EQ(m_manager->findItem(listUri(1), "I1").itemName(), "Milk");
    EXPECT_TRUE(m_manager->findItem(listUri(1), "I2") == GroupListItem());
    // A change with a due date sets it; one without a due date, or with an empty one, takes it away.
    const struct {
        const char* element;
        qint64 dueDate;
    } changes[] = {
        {R"({"itemId":"I1","itemName":"Oat milk","dueDate":"1800000000"})", 1800000000},
        {R"({"itemId":"I1","itemName":"Oat milk"})", 0},
        {R"({"itemId":"I1","dueDate":"1800000000"})", 1800000000},
        {R"({"itemId":"I1","dueDate":""})", 0},
    };
    for (const auto& c : changes) {
        m_pipe.deliver(R"({"listChange":{"type":"groupListItem","id":")" + listUri(1) + R"(","elements":[)" +
                       c.element + "]}}");
        EXPECT_EQ(m_manager->findItem(listUri(1), "I1").dueDate(), c.dueDate) << c.element;
    }
    EXPECT_EQ(m_manager->findItem(listUri(1), "I1").itemName(), "Oat milk");
}

TEST_F(GroupListsManagerTest, AStartedListIsHeardOnceWithItsKeys) {
    QList<QStringList> heard;
    const GroupListsManager::ListView::Handle view = m_manager->groupLists(group);
    m_pipe.takeSent();
    m_manager->startNewList(group, "k1", "Shopping", [&](const QStringList& keys) { heard << keys; });
    EXPECT_EQ(m_pipe.takeSent(),
              QStringList{R"({"groupListStartNew":{"groupUri":")" + group + R"(","cookie":"k1","name":"Shopping"}})"});
    listLists({});
    const QString added =
        R"({"listAdd":{"type":"groupList","id":")" + group + R"(","cookie":"k1","elements":[)" + lists({5, 6}) + "]}}";
    m_pipe.deliver(added);
    m_pipe.deliver(added);
    EXPECT_EQ(heard, QList<QStringList>({{listUri(5), listUri(6)}}));
}

}  // namespace
}  // namespace pav
