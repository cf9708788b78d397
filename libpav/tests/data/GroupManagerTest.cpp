// The group managers over a multiplexer whose pipe keeps what is sent: lists a page keeps alive
// after the managers went, the chat mark cleared only when set and never while the chat's messages
// load, the timelines shared while held, and groups that arrive or leave.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>

namespace pav {
namespace {

const QString chat = "tuqpim://conversation/1-General";

class GroupManagerTest : public ::testing::Test {
protected:
    void listGroup() {
        m_pipe.deliver(R"({"listAll":{"type":"group"}})");
        m_pipe.deliver(R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"tuqpim://group/1"}]}})");
    }

    test::ListPipe m_pipe;
    QSharedPointer<GroupManager> m_groups{new GroupManager(m_pipe.lists, {}, {})};
};

TEST_F(GroupManagerTest, ListsThatPagesKeepOutliveTheManagers) {
    QStringList heard;
    const GroupManager::GroupList::Handle groups = m_groups->groups();
    const GroupConversationManager::Conversations chats = m_groups->groupConversationManager()->conversations();
    m_groups->groupConversationManager()->onConversationStarted("k1", [&](const QStringList& keys) { heard << keys; });
    QObject::connect(m_groups.data(), &GroupManager::groupAdded, [&](const Group& group) { heard << group.uri(); });
    listGroup();
    m_groups.reset();
    m_pipe.deliver(R"({"listAdd":{"type":"group","elements":[{"uri":"tuqpim://group/2"}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":"tuqpim://group/1"}]}})");
    m_pipe.deliver(R"({"listAdd":{"type":"groupConversation","id":"tuqpim://group/1","cookie":"k1",)"
                   R"("elements":[{"uri":"tuqpim://conversation/1-T"}]}})");
    EXPECT_EQ(groups->size(), 1);
    EXPECT_EQ(chats.size(), 1);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(GroupManagerTest, TheChatMarkIsClearedOnlyWhenSetAndNotWhileMessagesLoad) {
    const QSharedPointer<GroupConversationManager> chats = m_groups->groupConversationManager();
    EXPECT_EQ(chats->conversationExistence(chat), GroupConversationManager::NotLoaded);
    listGroup();
    m_pipe.deliver(R"({"listAll":{"type":"groupConversation","id":"tuqpim://group/1"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"groupConversation","id":"tuqpim://group/1","last":true,)"
                   R"("elements":[{"uri":"tuqpim://conversation/1-General","isUpdated":true}]}})");
    EXPECT_EQ(chats->conversationExistence(chat), GroupConversationManager::Exists);
    m_pipe.takeSent();
    const GroupConversationManager::MessageList::Handle messages = chats->messages(chat);
    EXPECT_FALSE(chats->clearSplatIfUpdated(chat));
    EXPECT_EQ(m_pipe.takeSent(), QStringList{R"({"requestListAll":{"type":"groupMessage","id":")" + chat + "\"}}"});
    m_pipe.deliver(R"({"listAll":{"type":"groupMessage","id":")" + chat + "\"}}");
    m_pipe.deliver(R"({"listChunk":{"type":"groupMessage","last":true,"id":")" + chat + R"(","elements":[]}})");
    EXPECT_TRUE(chats->clearSplatIfUpdated(chat));
    EXPECT_EQ(m_pipe.takeSent(), QStringList{R"({"groupClearSplatConversation":{"conversationUri":")" + chat +
                                             R"(","cookie":"pavOwn"}})"});
    m_pipe.deliver(R"({"listChange":{"type":"groupConversation","id":"tuqpim://group/1",)"
                   R"("elements":[{"uri":"tuqpim://conversation/1-General","isUpdated":false}]}})");
    EXPECT_TRUE(chats->clearSplatIfUpdated(chat));
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

TEST_F(GroupManagerTest, TimelinesAreSharedWhileHeldAndFindTheirGroup) {
    const GroupManager::GroupList::Handle groups = m_groups->groups();
    listGroup();
    m_pipe.takeSent();
    const GroupManager::TimelineList::Handle timeline = m_groups->groupUpdates("tuqpim://group/1");
    EXPECT_EQ(m_groups->groupUpdates("tuqpim://group/1"), timeline);
    EXPECT_TRUE(m_groups->isLoading());
    EXPECT_EQ(m_groups->groupForUpdate("U1").uri(), "");
    EXPECT_EQ(m_pipe.takeSent(), QStringList{R"({"requestListAll":{"type":"groupUpdates","id":"tuqpim://group/1"}})"});
    m_pipe.deliver(R"({"listAll":{"type":"groupUpdates","id":"tuqpim://group/1"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"groupUpdates","id":"tuqpim://group/1","last":true,)"
                   R"("elements":[{"updateId":"U1","timestamp":"1700000000000"}]}})");
    EXPECT_FALSE(m_groups->isLoading());
    EXPECT_EQ(m_groups->groupForUpdate("U1").uri(), "tuqpim://group/1");
    EXPECT_EQ(m_groups->groupForUpdate("u1").uri(), "") << "update ids keep their case";
    EXPECT_TRUE(m_groups->groupIcon("15").isNull());
    EXPECT_EQ(m_groups->groupIcons().size(), 15);
}

TEST_F(GroupManagerTest, AChangeOfAGroupNotListedIsItsArrival) {
    const GroupManager::GroupList::Handle groups = m_groups->groups();
    QStringList added;
    QObject::connect(m_groups.data(), &GroupManager::groupAdded,
                     [&](const Group& group) { added << group.uri() + " " + group.name(); });
    m_pipe.deliver(R"({"listChange":{"type":"group","elements":[{"uri":"tuqpim://group/2"}]}})");
    EXPECT_EQ(groups->size(), 0) << "not before the whole list arrived";
    listGroup();
    m_pipe.takeSent();
    m_pipe.deliver(R"({"listChange":{"type":"group","elements":[{"uri":"tuqpim://group/1","name":"A"}]}})");
    // The groups service announces a group the user joined so.
    m_pipe.deliver(R"({"listChange":{"type":"group","elements":[{"uri":"tuqpim://group/1","name":"A"},)"
                   R"({"uri":"tuqpim://group/2","name":"Team"}]}})");
    EXPECT_EQ(added, QStringList{"tuqpim://group/2 Team"});
    EXPECT_TRUE(m_groups->hasGroup("tuqpim://group/2"));
    EXPECT_EQ(m_groups->group("tuqpim://group/1").name(), "A");
    EXPECT_EQ(groups->size(), 2);
    EXPECT_EQ(m_pipe.takeSent(), QStringList()) << "nothing asked again";
}

TEST_F(GroupManagerTest, AGroupLeavingTheListIsDeletedAlsoInAWholeList) {
    const GroupManager::GroupList::Handle groups = m_groups->groups();
    QTimer watcher;
    m_groups->connectGroupDeleted(&watcher, &QTimer::stop, "tuqpim://group/1");
    QStringList deleted;
    QObject::connect(m_groups.data(), &GroupManager::groupDeleted, [&](const QString& uri) { deleted << uri; });
    listGroup();
    EXPECT_EQ(deleted, QStringList());
    m_pipe.deliver(R"({"listAll":{"type":"group"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"tuqpim://group/3"}]}})");
    EXPECT_EQ(deleted, QStringList{"tuqpim://group/1"});
    m_groups->disconnectGroupDeleted(&watcher, &QTimer::stop, "tuqpim://group/1");
}

TEST_F(GroupManagerTest, OnlyAGroupThatWasListedIsDeletedAndOnlyOnce) {
    const GroupManager::GroupList::Handle groups = m_groups->groups();
    QTimer watcher;
    m_groups->connectGroupDeleted(&watcher, &QTimer::stop, "tuqpim://group/3");
    QStringList deleted;
    QObject::connect(m_groups.data(), &GroupManager::groupDeleted, [&](const QString& uri) { deleted << uri; });
    listGroup();
    m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":"tuqpim://group/1"}]}})");
    EXPECT_EQ(deleted, QStringList()) << "group 3 was never listed";
    m_pipe.deliver(
        R"({"listAdd":{"type":"group","elements":[{"uri":"tuqpim://group/3"},{"uri":"tuqpim://group/4"}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":"tuqpim://group/3"}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":"tuqpim://group/4"}]}})");
    m_pipe.deliver(R"({"listAll":{"type":"group"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"group","last":true,"elements":[]}})");
    EXPECT_EQ(deleted, QStringList{"tuqpim://group/3"});
    m_groups->disconnectGroupDeleted(&watcher, &QTimer::stop, "tuqpim://group/3");
}

}  // namespace
}  // namespace pav
