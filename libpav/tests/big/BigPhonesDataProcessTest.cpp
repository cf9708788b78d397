// The big phones (testing/phone/BigPhones.h, made once for the program) as phone a's UI data sees
// them: its registry lists the 501 contacts and the 149 chats of its core, the Chats tab's list
// merges them with the group's discussion into 150 rows, newest first and the oldest chat last, and
// the chat of 5,026 messages holds both ends of what was written.
#include "QtSteps.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pavui/chats/ChatsReadinessGate.h"
#include "pavui/chats/chatsList.h"
#include "testing/LoopRunner.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/History.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::History;
using pav::testing::phone::HistoryPlan;
using test::afterUiEvents;

// The chat with b as History made it: its texts, pictures and files.
constexpr int st_bigChatMessages = 5026;

// Phone a's UI data: its registry, and the Chats tab's list over its chats and group chats.
struct BigPhoneUi {
    explicit BigPhoneUi(BigPhones& phones) {
        phones.a().useZeld();
        services = PAVServices::create();
        contacts = services->contactManager();
        conversations = services->conversationManager();
        groupChats = services->groupManager()->groupConversationManager();
        chats = pavui::mergedChats(conversations->conversations(), groupChats->conversations(),
                                   pavui::chatsPageFunctions(conversations, groupChats, gate), *gate);
    }
    ~BigPhoneUi() {
        chats = pavui::MergedChats();
        services.reset();
    }
    // The name of the contact of a one-to-one chat row.
    QString nameOf(pavui::ChatsPageElement const& element) const {
        if (element.isGroupConversation()) return element.groupConversation().name();
        QStringList const participants = element.conversation().participants();
        return participants.isEmpty() ? QString() : contacts->contact(participants.first()).displayName();
    }

    QSharedPointer<PAVServices> services;
    QSharedPointer<ContactManager> contacts;
    QSharedPointer<ConversationManager> conversations;
    QSharedPointer<GroupConversationManager> groupChats;
    QSharedPointer<pavui::ChatsReadinessGate> gate{new pavui::ChatsReadinessGate};
    pavui::MergedChats chats;
};

class BigPhonesDataProcessTest : public ::testing::Test {
protected:
    // The registry's options store.
    test::TemporaryHome m_home;
};

TEST_F(BigPhonesDataProcessTest, PhoneAsListsHoldWhatAYearOfUseLeft) {
    BigPhones& phones = BigPhones::once();
    ASSERT_EQ("", BigPhones::onceFailure());
    HistoryPlan const& plan = phones.plan();
    std::unique_ptr<BigPhoneUi> ui;
    ConversationManager::Messages messages;
    pav::testing::Script script;
    script
        .step(
            "a's UI opens its registry and its Chats tab's list", [&] { ui = std::make_unique<BigPhoneUi>(phones); },
            afterUiEvents([&] {
                return !ui->conversations->conversationsLoading() && !ui->groupChats->conversationsLoading() &&
                       ui->contacts->contacts().size() == 501 && ui->chats.allChats.size() == 150;
            }))
        .step(
            "the chat with b: its newest and its first message",
            [&] {
                messages = ui->conversations->messages(QString::fromStdString(History::bigChatUri()));
                // Another test of the program may have written to it since.
                ASSERT_GE(messages->size(), st_bigChatMessages);
                messages->at(st_bigChatMessages - 1);
                messages->at(0);
            },
            afterUiEvents([&] {
                return messages->at(st_bigChatMessages - 1).text() == QString::fromStdString(plan.newestText()) &&
                       messages->at(0).text() == QString::fromStdString(plan.firstText());
            }));
    ASSERT_EQ("", phones.run(script, 120000));

    auto const& all = ui->chats.allChats;
    EXPECT_EQ(QString::fromStdString(BigPhones::bName), ui->nameOf(all.at(0))) << "the newest chat is b's";
    EXPECT_EQ(QString::fromStdString(plan.oldestChatName()), ui->nameOf(all.at(all.size() - 1)))
        << "the oldest chat is the last row";
    int groupRows = 0;
    for (int i = 0; i < all.size(); ++i) groupRows += all.at(i).isGroupConversation();
    EXPECT_EQ(1, groupRows);
    for (int i = 1; i < all.size(); ++i) EXPECT_GE(all.at(i - 1).timestamp(), all.at(i).timestamp()) << i;
    messages = ConversationManager::Messages();
    ui.reset();
}

}  // namespace
}  // namespace pav
