// A chat of 450 messages between two phones, A and B, as text on A: "Copy Chat" of A's pane waits
// for the messages its window has not loaded and puts the last 401 as "name: text" lines on the
// clipboard, in order, under both senders' names; "Email Chat" without an account shows the toast,
// with one hands the same text and the chat's subject to the composer.
#include "BubblePhonesTest.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/Contact.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/LocaleHandler.h"
#include "platform/system/SystemToast.h"
#include "platform/utility/i18n/CustomDateFormatter.h"
#include "platform/wm/PpsObject.h"
#include "testing/phone/Story.h"

#include <QtCore/QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

// The chat: blocks of this many messages, A's and B's in turn, A's first.
const int st_total = 450;
const int st_block = 50;
const int st_copied = 401;

bool fromA(int i) { return (i / st_block) % 2 == 0; }
QString text(int i) { return QStringLiteral("m%1").arg(i); }

class ChatHistoryProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChatHistoryProcessTest() : m_navigation(new NavigationContext(m_stack.get())) {
        m_timeoutMs = 240000;
        wm::system::InvokeManager::reset();
        wm::system::Clipboard().clear();
    }
    ~ChatHistoryProcessTest() override {
        pavtest::finishShownToasts();
        wm::pim::account::AccountService::setAccounts({});
        wm::system::InvokeManager::reset();
        m_activity.reset();
        m_navigation.reset();
        m_stack.reset();
        iface::testing::turnLoop();
        stopUis();
    }
    static void trigger(ConversationPane* pane, const char* name) {
        auto* item = pane->page()->findChild<wm::rillwork::ActionItem*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    static QString lastToast() {
        const QList<wm::system::SystemToast*> toasts = wm::system::SystemToast::shownToasts();
        return toasts.isEmpty() ? QString("<none>") : toasts.last()->body();
    }
    static qint64 count(pav::test::ChatPhoneUi& ui, const QString& chat) {
        return chat.isEmpty() ? 0 : ui.conversations->conversation(chat).numMessages();
    }
    // Steps: block by block, the sender's core is asked to send its messages, then both phones
    // hold them all, so that each phone numbers them in the same order.
    void exchange(pav::testing::Script& script, const QString& chat, QString& chatB) {
        for (int first = 0; first < st_total; first += st_block) {
            script.step(
                std::string(fromA(first) ? "A sends " : "B sends ") + std::to_string(first) + "...",
                [this, first, &chat, &chatB] {
                    pav::test::ChatPhoneUi& ui = fromA(first) ? *m_uiA : *m_uiB;
                    const QString to = fromA(first) ? chat : chatB;
                    ASSERT_FALSE(to.isEmpty());
                    for (int i = first; i < first + st_block; ++i)
                        ui.conversations->sendTextMessage({to}, text(i), false);
                },
                afterUiEvents([this, first, &chat, &chatB] {
                    if (chatB.isEmpty()) chatB = m_uiB->conversations->oneToOneConversationUri(st_peer);
                    return count(*m_uiA, chat) == first + st_block && count(*m_uiB, chatB) == first + st_block;
                }));
        }
    }

    std::unique_ptr<wm::rillwork::NavigationPane> m_stack{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation;
    SpActivityContext m_activity{new ActivityContext};
};

TEST_F(ChatHistoryProcessTest, CopyAndEmailTheLast401Of450Messages) {
    QString chat;   // on A
    QString chatB;  // on B
    ConversationPane* pane = nullptr;
    QString expected;
    for (int i = st_total - st_copied; i < st_total; ++i)
        expected += (fromA(i) ? "Al: " : "Beatrice: ") + text(i) + "\n";
    pav::testing::Script script;
    openChat(script, chat);
    // B's profile name replaces the one of A's contact list once it reaches A.
    script.step(
        "both name themselves",
        [this] {
            pav::Contact profileA = m_uiA->globals->profile();
            m_uiA->globals->setProfile(profileA.setDisplayName("Al"));
            pav::Contact profileB = m_uiB->globals->profile();
            m_uiB->globals->setProfile(profileB.setDisplayName("Beatrice"));
        },
        afterUiEvents([this] {
            return m_uiA->globals->profile().name() == "Al" && m_uiA->contacts->contact(st_peer).name() == "Beatrice";
        }));
    exchange(script, chat, chatB);
    script
        .step(
            "A's pane copies the chat once the messages beyond its window have arrived",
            [&] {
                pane = ConversationPane::create(PageContext{m_navigation, m_activity, m_uiA->services}, {}, {}, chat,
                                                true, false);
                m_navigation->push(pane, true);
                trigger(pane, "copyChat");
                EXPECT_EQ(m_uiA->conversations->messageStore()->batchSize(),
                          pav::ConversationManager::bulkMessageBatch);
            },
            afterUiEvents([&] { return lastToast() == "Chat Copied"; }))
        .step(
            "the clipboard holds the last 401 lines; without an account, e-mail shows the toast",
            [&] {
                const QString copied = QString::fromUtf8(wm::system::Clipboard().value("text/plain"));
                EXPECT_EQ(copied.count('\n'), st_copied);
                EXPECT_EQ(copied, expected);
                EXPECT_EQ(m_uiA->conversations->messageStore()->batchSize(), pav::ConversationManager::messageBatch);
                trigger(pane, "emailChat");
            },
            afterUiEvents([&] { return lastToast() == "Email accounts haven't been added yet."; }))
        .step(
            "with an account, e-mail invokes the composer",
            [&] {
                EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());
                wm::pim::account::AccountService::setAccounts({wm::pim::account::Account(3, {7}, {})});
                trigger(pane, "emailChat");
            },
            afterUiEvents([&] { return !wm::system::InvokeManager::invocations().isEmpty(); }))
        .step("", [&] {
            const QList<wm::system::InvokeRequest> sent = wm::system::InvokeManager::invocations();
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0].target(), "sys.pim.uib.email.hybridcomposer");
            EXPECT_EQ(sent[0].action(), "wm.action.COMPOSE");
            bool ok = false;
            const QVariantMap data = wm::PpsObject::decode(sent[0].data(), &ok).value("data").toMap();
            EXPECT_TRUE(ok);
            const qint64 when = m_uiA->conversations->conversation(chat).messageTimestamp();
            EXPECT_GT(when, 0);
            const QLocale locale = wm::system::LocaleHandler(wm::system::LocaleType::Language).locale();
            const QString date =
                locale.toString(QDateTime::fromSecsSinceEpoch(when), wm::utility::i18n::dateFormat(locale, 3));
            EXPECT_EQ(data.value("subject").toString(), "Chat with Beatrice on " + date);
            EXPECT_EQ(data.value("body").toString(), expected);
            EXPECT_EQ(m_uiA->conversations->messageStore()->batchSize(), pav::ConversationManager::messageBatch);
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
