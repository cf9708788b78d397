// The chats list on two whole phones (a messaging core each, the test server between them), one UI
// registry per phone: A texts B, a newer chat stands above theirs, then B answers and A's list
// moves their chat to the top with one move.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/WritableList.h"
#include "libpav/tests/ModelSupport.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/PAVServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/chats/ChatsReadinessGate.h"
#include "pavui/chats/chatsList.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <QtCore/QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

// One phone's UI: its registry and, on demand, the chats list over its conversations and a
// written list of group chats.
struct PhoneChats {
    explicit PhoneChats(const Phone& phone) {
        phone.useZeld();
        services = PAVServices::create();
        conversations = services->conversationManager();
        conversations->conversations();
        contacts = services->contactManager();
    }
    ~PhoneChats() {
        view.reset();
        chats = pavui::MergedChats();
        services.reset();
    }
    bool ready() const { return !conversations->conversationsLoading() && contacts->contacts().size() == 1; }
    QString peer() const { return contacts->contacts().at(0).uri(); }
    void showChats() {
        // No groups service here: the written group chats all have messages, so their manager is
        // never asked.
        chats = pavui::mergedChats(
            conversations->conversations(), groupChats,
            pavui::chatsPageFunctions(conversations, QSharedPointer<GroupConversationManager>(), gate), *gate);
        model = new DataModelAdapter<pavui::ChatsPageElement>(chats.allChats);
        view = std::make_unique<pavtest::MirroredList>(model);
        modelSignals = std::make_unique<pavtest::ModelSignals>(model);
    }
    QStringList shown() const {
        QStringList uris;
        for (int i = 0; i < chats.allChats.size(); ++i) uris << chats.allChats.at(i).uri();
        return uris;
    }

    QSharedPointer<PAVServices> services;
    QSharedPointer<ConversationManager> conversations;
    QSharedPointer<ContactManager> contacts;
    iface::WritableList<GroupConversation>::Handle groupChats = iface::WritableList<GroupConversation>::create();
    QSharedPointer<pavui::ChatsReadinessGate> gate{new pavui::ChatsReadinessGate};
    pavui::MergedChats chats;
    DataModelAdapter<pavui::ChatsPageElement>* model = nullptr;
    std::unique_ptr<pavtest::MirroredList> view;
    std::unique_ptr<pavtest::ModelSignals> modelSignals;
};

class ChatsListProcessTest : public test::GroupPhonesTest {
protected:
    ChatsListProcessTest() : GroupPhonesTest("0a0b0ca1", "0b0b0ca2", 141) {}

    // The registries' options store.
    test::TemporaryHome m_home;
};

TEST_F(ChatsListProcessTest, AnAnswerMovesTheChatToTheTopWithOneMove) {
    std::unique_ptr<PhoneChats> uiA;
    std::unique_ptr<PhoneChats> uiB;
    QString chat;  // on A
    qint64 sent = 0;
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core});
    setUpPhones(script, m_server, m_phones);
    makeContacts(script, m_server, m_phones);
    script
        .step(
            "each phone's UI opens its registry; its chats and its contact arrive",
            [&] {
                uiA = std::make_unique<PhoneChats>(a);
                uiB = std::make_unique<PhoneChats>(b);
            },
            afterUiEvents([&] { return uiA->ready() && uiB->ready(); }))
        .step(
            "A opens a chat with B",
            [&] { chat = uiA->conversations->conversationWithContact(uiA->peer()).conversationUri(); },
            afterUiEvents([&] {
                return !uiA->conversations->isPendingConversation(chat) &&
                       uiA->conversations->conversationPresence(chat) == 0;
            }))
        .step(
            "A texts B", [&] { uiA->conversations->sendTextMessage({chat}, "hi B", false); }, afterUiEvents([&] {
                return uiA->conversations->conversation(chat).numMessages() == 1 &&
                       !uiB->conversations->oneToOneConversationUri(uiB->peer()).isEmpty();
            }))
        .step(
            "A's chats list shows a newer group chat above theirs; the clock passes its time",
            [&] {
                sent = uiA->conversations->conversation(chat).messageTimestamp();
                GroupConversation newer;
                newer.editFields().uri = "group:newer";
                newer.editFields().latestTimestamp = sent + 1;
                newer.editFields().latestMessage = "later";
                uiA->groupChats->append(newer);
                uiA->showChats();
                EXPECT_EQ(uiA->shown(), (QStringList{"group:newer", chat}));
                EXPECT_EQ(uiA->view->compare(), QString());
            },
            [&] { return QDateTime::currentSecsSinceEpoch() > sent + 1; })
        .step(
            "B answers",
            [&] {
                const QString chatB = uiB->conversations->oneToOneConversationUri(uiB->peer());
                uiB->conversations->sendTextMessage({chatB}, "hi A", false);
            },
            afterUiEvents([&] { return uiA->conversations->conversation(chat).numMessages() == 2; }))
        .step("A's list moved their chat to the top with one move", [&] {
            EXPECT_GT(uiA->conversations->conversation(chat).messageTimestamp(), sent + 1);
            EXPECT_EQ(uiA->shown(), (QStringList{chat, "group:newer"}));
            const QStringList changes = uiA->modelSignals->take().filter("changed");
            EXPECT_EQ(changes, QStringList{"changed 1 mapper"});
            ASSERT_TRUE(uiA->modelSignals->mapper);
            // The moved row is told as replaced at its new place; the other row shifts down.
            EXPECT_EQ(pavtest::mappedText(*uiA->modelSignals->mapper, {1}), "gone 0");
            EXPECT_EQ(pavtest::mappedText(*uiA->modelSignals->mapper, {0}), "[1]");
            EXPECT_EQ(uiA->view->compare(), QString());
        });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
