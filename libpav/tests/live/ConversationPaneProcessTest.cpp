// Conversation panes on two phones, A and B, contacts of each other: A's text goes out as typed and
// reaches B's pane, which marks it read; blanks stay in A's field; A's typing shows on B's banner
// after five seconds and goes when A's pane closes; the draft comes back with A's next pane; A's
// pings reach B, three a minute; A ends the chat without keeping history: the toast, the transfer
// folder gone, the pane popped.
#include "BubblePhonesTest.h"
#include "libpav/tests/ManualScheduler.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/MessageStatus.h"
#include "pav/MessageType.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/chats/OneToOneChatBanner.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

// One phone's navigation stack with the panes pushed on it.
struct PaneStack {
    PaneStack() : pane(new wm::rillwork::NavigationPane), navigation(new NavigationContext(pane.get())) {}
    ConversationPane* open(const QSharedPointer<AllServices>& services, const QString& chat) {
        ConversationPane* made = ConversationPane::create(PageContext{navigation, activity, services}, {}, {}, chat,
                                                          true, false, clocks.factory());
        navigation->push(made, true);
        return made;
    }
    std::unique_ptr<wm::rillwork::NavigationPane> pane;
    SpNavigationContext navigation;
    SpActivityContext activity{new ActivityContext};
    pavtest::ManualSchedulers clocks;
};

class ConversationPaneProcessTest : public pav::test::BubblePhonesTest {
protected:
    ConversationPaneProcessTest() { pav::FileSystemManager::setSharedRoot(m_shared.path()); }
    ~ConversationPaneProcessTest() override {
        pavtest::finishShownToasts();
        for (wm::system::SystemDialog* dialog : wm::system::SystemDialog::shownDialogs()) dialog->cancel();
        m_stackA.reset();
        m_stackB.reset();
        iface::testing::turnLoop();
        stopUis();
        pav::FileSystemManager::setSharedRoot(QString());
    }
    static wm::rillwork::ActionItem* action(ConversationPane* pane, const char* name) {
        return pane->page()->findChild<wm::rillwork::ActionItem*>(QLatin1String(name));
    }
    static QString description(ConversationPane* pane) {
        auto* banner = pane ? pane->page()->findChild<OneToOneChatBanner*>() : nullptr;
        auto* label = banner ? banner->findChild<wm::rillwork::Label*>("description") : nullptr;
        return label ? label->text() : QString();
    }
    // B's messages of the type, in order.
    QStringList textsOnB(const QString& chatB, pav::MessageType::Type type) const {
        QStringList texts;
        const pav::ConversationManager::Messages messages = m_uiB->conversations->messages(chatB);
        for (int i = 0; i < messages.size(); ++i)
            if (messages.at(i).type() == type) texts << messages.at(i).text();
        return texts;
    }
    // -1 while A has no message.
    int firstStatusOnA(const QString& chat) const {
        const pav::ConversationManager::Messages messages = m_uiA->conversations->messages(chat);
        return messages.size() > 0 ? int(messages.at(0).status()) : -1;
    }

    QTemporaryDir m_shared;
    std::unique_ptr<PaneStack> m_stackA{new PaneStack};
    std::unique_ptr<PaneStack> m_stackB{new PaneStack};
};

TEST_F(ConversationPaneProcessTest, SendReadTypingPingAndEndChat) {
    QString chat;   // on A
    QString chatB;  // on B
    ConversationPane* paneA = nullptr;
    ConversationPane* paneB = nullptr;
    QString folder;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A's pane: three blanks are not sent, then A sends its text with blanks around it",
            [&] {
                paneA = m_stackA->open(m_uiA->services, chat);
                paneA->inputField()->textArea()->type("   ");
                paneA->inputField()->textArea()->submit();
                EXPECT_EQ(paneA->inputField()->text(), "   ");
                paneA->inputField()->textArea()->type("  hi  ");
                paneA->inputField()->textArea()->submit();
                EXPECT_EQ(paneA->inputField()->text(), "");
            },
            afterUiEvents([&] {
                chatB = m_uiB->conversations->oneToOneConversationUri(st_peer);
                return !chatB.isEmpty() && firstStatusOnA(chat) == pav::MessageStatus::Delivered;
            }))
        .step(
            "B's pane shows the text and marks it read", [&] { paneB = m_stackB->open(m_uiB->services, chatB); },
            afterUiEvents([&] {
                return textsOnB(chatB, pav::MessageType::Text) == QStringList({"  hi  "}) &&
                       firstStatusOnA(chat) == pav::MessageStatus::Read && !description(paneB).isEmpty();
            }))
        .step(
            "A types after its first five seconds: B's banner tells",
            [&] {
                paneA->inputField()->requestFocus();
                paneA->inputField()->textArea()->type("a");
                m_stackA->clocks.made_.at(0)->fire();
                paneA->inputField()->textArea()->type("ab");
            },
            afterUiEvents([&] { return description(paneB) == "is writing a message..."; }))
        .step(
            "A's pane closes while A types, keeping the draft: B's banner shows the status line again",
            [&] {
                paneA->inputField()->loseFocus();
                m_stackA.reset(new PaneStack);
            },
            afterUiEvents(
                [&] { return !description(paneB).isEmpty() && description(paneB) != "is writing a message..."; }))
        .step(
            "A's new pane shows the draft; it pings three times, a fourth is impossible within the minute",
            [&] {
                paneA = m_stackA->open(m_uiA->services, chat);
                EXPECT_EQ(paneA->inputField()->text(), "ab");
                EXPECT_TRUE(action(paneA, "sendMessage")->isEnabled());
                wm::rillwork::ActionItem* ping = action(paneA, "sendPing");
                for (int i = 0; i < 4; ++i) ping->trigger();
                EXPECT_FALSE(ping->isEnabled());
            },
            afterUiEvents([&] { return textsOnB(chatB, pav::MessageType::Ping).size() == 3; }))
        .step(
            "A stops keeping chat history",
            [&] {
                folder = ConversationPane::transferDirectory(chat);
                QFile(folder + "/card.vcf").open(QIODevice::WriteOnly);
                m_uiA->globals->setKeepChatHistory(false);
            },
            afterUiEvents([&] { return !m_uiA->globals->keepChatHistory(); }))
        .step(
            "A ends the chat: the toast, the folder gone, the pane popped",
            [&] {
                EXPECT_TRUE(QFile::exists(folder + "/card.vcf"));
                action(paneA, "endChat")->trigger();
                ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
                wm::system::SystemDialog::finish(wm::system::SystemDialog::shownDialogs().first(),
                                                 wm::system::SystemUiResult::ConfirmButtonSelection);
            },
            afterUiEvents([&] { return m_stackA->pane->count() == 0; }))
        .step("", [&] {
            ASSERT_FALSE(wm::system::SystemToast::shownToasts().isEmpty());
            EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), "Chat ended. All messages deleted.");
            EXPECT_FALSE(QDir(folder).exists());
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
