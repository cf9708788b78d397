// The UI's group data managers on two whole phones (messaging core and groups service each, the
// test server between them), one UI registry per phone: A creates a group and invites B by PIN, B
// accepts, A starts a chat and writes in it, B reads the message and sees A typing, the globals are
// read live, and B's groups service restarts under its lists.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/tests/support.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

using test::PhoneUi;

class GroupManagerProcessTest : public test::GroupPhonesTest {
protected:
    GroupManagerProcessTest() : GroupPhonesTest("0a0b0c61", "0b0b0c62", 31) {}

    // The registries' options store.
    test::TemporaryHome m_home;
};

TEST_F(GroupManagerProcessTest, TwoPhonesShareAGroupAChatAndItsMessages) {
    std::unique_ptr<PhoneUi> uiA;
    std::unique_ptr<PhoneUi> uiB;
    GroupManager::GroupList::Handle groupsA;
    GroupManager::GroupList::Handle groupsB;
    QSharedPointer<GroupInvitationManager> invitationsB;
    QSharedPointer<GroupConversationManager> chatsA;
    QSharedPointer<GroupConversationManager> chatsB;
    QSharedPointer<GroupGlobalsManager> globalsA;
    GroupConversationManager::MessageList::Handle messagesB;
    QStringList created;
    QStringList added;
    QString groupUri;
    QString chatUri;
    int chatsBefore = 0;
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhones(script, m_server, m_phones);
    makeContacts(script, m_server, m_phones);
    script
        .step(
            "each phone's UI opens its registry; A's group list asks for the groups",
            [&] {
                uiA = std::make_unique<PhoneUi>(a);
                uiB = std::make_unique<PhoneUi>(b);
                groupsA = uiA->groups->groups();
                EXPECT_FALSE(uiA->groups->hasGroup("tuqpim://group/1")) << "no answer yet";
                QObject::connect(uiA->groups.data(), &GroupManager::groupAdded,
                                 [&](const Group& group) { added << group.uri(); });
                globalsA = uiA->groups->groupGlobalsManager();
                globalsA->serviceReady();
                globalsA->selfUri();
                globalsA->maxGroupsAllowed();
            },
            afterUiEvents([&] { return !groupsA->isLoading() && globalsA->serviceReady(); }))
        .step(
            "A creates a group with a cookie",
            [&] {
                EXPECT_EQ(globalsA->selfUri(), QString::fromStdString(memberUri(a)));
                EXPECT_GT(globalsA->maxGroupsAllowed(), 0);
                uiA->groups->listenForCookie("c1", [&](const QStringList& keys) { created << keys; });
                uiA->groups->createGroup("2", "", true, "General Discussion", "Plans for the summer", "Team", "c1");
            },
            afterUiEvents([&] { return !created.isEmpty() && !added.isEmpty(); }))
        .step(
            "the group is A's",
            [&] {
                groupUri = created.value(0);
                EXPECT_EQ(added, QStringList{groupUri});
                EXPECT_TRUE(uiA->groups->hasGroup(groupUri));
                const Group group = uiA->groups->group(groupUri);
                EXPECT_EQ(group.name(), "Team");
                EXPECT_EQ(group.description(), "Plans for the summer");
                EXPECT_TRUE(group.isAdmin());
                invitationsB = uiB->groups->groupInvitationManager();
                uiA->groups->groupInvitationManager()->inviteMember(
                    InvitationProperties(0, QString::fromStdString(b.pin()), "Join us", -1), groupUri, "", "", "");
            },
            afterUiEvents([&] { return invitationsB->receivedInvitations()->size() == 1; }))
        .step(
            "B's received invitation is new; B accepts",
            [&] {
                const PendingGroupInvitation invitation = invitationsB->receivedInvitations()->at(0);
                EXPECT_EQ(invitation.state(), "New");
                EXPECT_EQ(invitation.groupName(), "Team");
                groupsB = uiB->groups->groups();
                invitationsB->respondToInvitation(invitation, "Accept", "");
            },
            afterUiEvents([&] { return uiB->groups->hasGroup(groupUri); }))
        .step(
            "both hold the group; A starts a chat",
            [&] {
                EXPECT_EQ(uiB->groups->group(groupUri).name(), "Team");
                EXPECT_FALSE(uiB->groups->isAdmin(groupUri));
                EXPECT_EQ(groupsA->size(), 1);
                chatsA = uiA->groups->groupConversationManager();
                chatsB = uiB->groups->groupConversationManager();
                chatsA->startConversation(groupUri, "Trip", "k1");
                chatsA->onConversationStarted("k1", [&](const QStringList& keys) { chatUri = keys.value(0); });
            },
            afterUiEvents([&] { return !chatUri.isEmpty() && chatsB->conversation(chatUri).name() == "Trip"; }))
        .step(
            "A writes in the chat",
            [&] {
                EXPECT_EQ(uiA->groups->groupForConversation(chatUri).uri(), groupUri);
                EXPECT_EQ(GroupConversationManager::groupUriFromConversationUri(chatUri), groupUri);
                messagesB = chatsB->messages(chatUri);
                chatsA->sendMessage(chatUri, "Hello Bob");
            },
            afterUiEvents([&] { return messagesB->size() == 1 && !messagesB->isLoading(); }))
        .step(
            "B reads it as a text message; A types",
            [&] {
                const Message message = messagesB->at(0);
                EXPECT_EQ(message.type(), MessageType::Text);
                EXPECT_EQ(message.text(), "Hello Bob");
                EXPECT_TRUE(message.incoming());
                EXPECT_EQ(message.senderUri(), QString::fromStdString(memberUri(a)));
                EXPECT_GT(message.timestamp(), 1700000000) << "seconds";
                EXPECT_LT(message.timestamp(), 100000000000);
                chatsA->startTyping(chatUri);
            },
            afterUiEvents([&] { return !chatsB->conversation(chatUri).groupConversationStartedTyping().isEmpty(); }))
        .step(
            "B's groups service restarts",
            [&] {
                chatsBefore = chatsB->conversations().size();
                EXPECT_GE(chatsBefore, 2) << "the general discussion and the trip";
                EXPECT_EQ(b.stop(Service::Groups), 0);
                b.start(Service::Groups);
            },
            afterUiEvents([&] { return b.started(Service::Groups) && chatsB->conversationsLoading(); }))
        .step("every list refills, once", {}, afterUiEvents([&] {
                  return !chatsB->conversationsLoading() && !messagesB->isLoading() &&
                         !invitationsB->receivedInvitationsLoading() && !groupsB->isLoading() &&
                         chatsB->conversations().size() == chatsBefore;
              }))
        .step("nothing lost, nothing doubled", [&] {
            EXPECT_EQ(groupsB->size(), 1);
            EXPECT_TRUE(uiB->groups->hasGroup(groupUri));
            EXPECT_EQ(chatsB->conversations().size(), chatsBefore);
            ASSERT_EQ(messagesB->size(), 1);
            EXPECT_EQ(messagesB->at(0).text(), "Hello Bob");
        });
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    messagesB.reset();
    chatsA.reset();
    chatsB.reset();
    invitationsB.reset();
    globalsA.reset();
    groupsA.reset();
    groupsB.reset();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
