// The conversation UI on three phones' cores: A's broadcast reaches B and C; while A's pane shows the
// chat with B, C's messages raise one toast that goes after its time, B's raise none; A's chat row
// with B follows B's typing and A's draft; A's conference banner shows B and C.
#include "ChatPhoneUi.h"
#include "QtSteps.h"
#include "ThreeChatPhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/ShownToasts.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ConversationState.h"
#include "pavui/ActivityContext.h"
#include "pavui/ChatListItem.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/ToastElement.h"
#include "pavui/bubbles/ToastList.h"
#include "pavui/chats/BroadcastMessageSheet.h"
#include "pavui/chats/ConferenceBanner.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using pav::testing::phone::CorePhone;
using pav::testing::phone::Service;

class ConversationUiProcessTest : public pav::test::ThreeChatPhonesTest {
protected:
    ConversationUiProcessTest() : ThreeChatPhonesTest(8645) {}
    ~ConversationUiProcessTest() override { stop(); }

    void stop() {
        pavtest::finishShownToasts();
        m_toasts.reset();
        m_row.reset();
        m_banner.reset();
        stopUisAndPhones();
    }
    // The chat of a phone with one of its contacts.
    QString chat(int phone, const QString& contact) const {
        return m_uis.at(phone)->conversations->oneToOneConversationUri(contact);
    }
    QString lastText(int phone, const QString& contact) const {
        const QString uri = chat(phone, contact);
        if (uri.isEmpty()) return QString();
        const pav::ConversationManager::Messages messages = m_uis.at(phone)->conversations->messages(uri);
        return messages.size() ? messages.at(messages.size() - 1).text() : QString();
    }
    ToastElement* toast(int i) const { return qobject_cast<ToastElement*>(m_toasts->at(i)); }
    QString rowText(const char* name) const {
        auto* label = m_row->findChild<wm::rillwork::Label*>(QLatin1String(name));
        return label ? label->text() : QString("<none>");
    }
    // The chats, the contacts and each phone's contacts by name, first B and C for A.
    void setUp(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b, &m_c}, {Service::Core});
        pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b, &m_c});
        script
            .step(
                "A and B contacts of each other",
                [this] { ASSERT_TRUE(pav::testing::phone::addContactPair(m_server, m_a, "Al", m_b, "Bea")); },
                [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); })
            .step(
                "each phone's UI, then A and C contacts of each other",
                [this] {
                    for (CorePhone* phone : {&m_a, &m_b, &m_c}) m_uis.push_back(std::make_unique<ChatPhoneUi>(*phone));
                    // Both sides at once: a profile request from a phone not yet listed is dropped.
                    ASSERT_TRUE(pav::testing::phone::addContactPair(m_server, m_a, "Al", m_c, "Cy"));
                },
                afterUiEvents([this] {
                    return m_uis[0]->loaded() && m_uis[1]->loaded() && m_uis[2]->loaded() && named(0, first, "Bea") &&
                           named(0, second, "Cy") && named(1, first, "Al") && named(2, first, "Al");
                }));
    }

    SpActivityContext m_activity{new ActivityContext};
    QPointer<BroadcastMessageSheet> m_sheet;
    std::unique_ptr<ToastList> m_toasts;
    std::unique_ptr<HighlightingListItem> m_row;
    std::unique_ptr<ConferenceBanner> m_banner;
};

TEST_F(ConversationUiProcessTest, ABroadcastThenToastsOfOtherChatsOnly) {
    QStringList clicked;
    QPointer<ToastElement> firstToast;
    pav::testing::Script script;
    setUp(script);
    script
        .step(
            "A broadcasts to B and C",
            [this] {
                m_sheet = new BroadcastMessageSheet(m_uis[0]->services, m_activity, {first, second});
                wm::rillwork::Page* content = m_sheet->sheet()->content();
                content->findChild<wm::rillwork::AbstractTextControl*>("message")->setText("hi both");
                ASSERT_TRUE(m_sheet->sheet()->property("sendEnabled").toBool());
                emit content->findChild<wm::rillwork::AbstractActionItem*>("sendAction")->triggered();
            },
            // The sheet tells what went once A's core answered, which may come after B and C have it.
            afterUiEvents([this] {
                return lastText(1, first) == "hi both" && lastText(2, first) == "hi both" &&
                       !wm::system::SystemToast::shownToasts().isEmpty();
            }))
        .step(
            "B answers A",
            [this] {
                ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
                EXPECT_EQ(wm::system::SystemToast::shownToasts().first()->body(),
                          "Broadcast message sent to 2 contact(s)");
                m_uis[1]->conversations->sendTextMessage({first}, "from B", false);
            },
            afterUiEvents([this] { return lastText(0, first) == "from B"; }))
        .step(
            "A's pane shows the chat with B; C writes",
            [&] {
                m_toasts.reset(new ToastList(chat(0, first), m_uis[0]->services));
                QObject::connect(m_toasts.get(), &ToastList::conversationClicked,
                                 [&](const QString& id) { clicked << id; });
                m_uis[2]->conversations->sendTextMessage({first}, "from C", false);
            },
            afterUiEvents([this] {
                return m_toasts->count() == 1 && toast(0)->conversationUri() == chat(0, second) &&
                       toast(0)->root()->property("name").toString() == "Cy" &&
                       toast(0)->root()->property("description").toString() == "from C";
            }))
        .step(
            "B writes again: no toast",
            [&] {
                firstToast = toast(0);
                m_uis[1]->conversations->sendTextMessage({first}, "from B again", false);
            },
            afterUiEvents([this] { return lastText(0, first) == "from B again"; }))
        .step(
            "C writes again: the same toast, restarted",
            [&] {
                EXPECT_EQ(m_toasts->count(), 1);
                firstToast->timer()->stop();
                m_uis[2]->conversations->sendTextMessage({first}, "again", false);
            },
            afterUiEvents([&] {
                return m_toasts->count() == 1 && toast(0) == firstToast && firstToast->timer()->isActive() &&
                       toast(0)->root()->property("description").toString() == "again";
            }))
        .step(
            "a tap, then the toast's time runs out",
            [&] { qobject_cast<wm::rillwork::TapHandler*>(toast(0)->gestureHandlerAt(0))->tap(); },
            afterUiEvents([&] { return m_toasts->count() == 0; }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(clicked, QStringList({chat(0, second)}));
    stop();
}

TEST_F(ConversationUiProcessTest, TheChatRowFollowsTypingAndTheDraftAndTheBannerShowsTheConference) {
    QString conference;
    pav::testing::Script script;
    setUp(script);
    script
        .step(
            "B opens a chat with A", [this] { m_uis[1]->conversations->conversationWithContact(first); },
            afterUiEvents([this] {
                const QString uri = chat(1, first);
                return !uri.isEmpty() && !m_uis[1]->conversations->isPendingConversation(uri);
            }))
        .step(
            "B writes to A", [this] { m_uis[1]->conversations->sendTextMessage({chat(1, first)}, "hello A", false); },
            afterUiEvents([this] { return lastText(0, first) == "hello A"; }))
        .step(
            "A's row of the chat with B",
            [this] {
                const QSharedPointer<UiServices> ui = m_uis[0]->services->uiServices();
                m_row.reset(new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), false));
                auto* item = new ChatListItem(m_uis[0]->services, m_row.get());
                item->setData(chatsPageElementVariant(
                    ChatsPageElement(m_uis[0]->conversations->conversation(chat(0, first)), 0, false, true)));
            },
            afterUiEvents([this] {
                return rowText("description") == "hello A" && rowText("name") == "Bea" &&
                       m_row->findChild<wm::rillwork::Label*>("name")->textStyle()->fontWeight() ==
                           wm::rillwork::FontWeight::Bold;
            }))
        .step(
            "B types", [this] { m_uis[1]->conversations->sendTypingNotification(chat(1, first), true); },
            afterUiEvents([this] { return rowText("description") == "is writing a message..."; }))
        .step(
            "B stops typing", [this] { m_uis[1]->conversations->sendTypingNotification(chat(1, first), false); },
            afterUiEvents([this] { return rowText("description") == "hello A"; }))
        .step(
            "A keeps a draft",
            [this] { m_uis[0]->conversations->setConversationState(chat(0, first), pav::ConversationState("later")); },
            afterUiEvents([this] { return rowText("description") == "later" && rowText("time").isEmpty(); }))
        .step(
            "A starts a conference with B and C",
            [this] {
                m_uis[0]->conversations->startConference({first, second});
            },
            afterUiEvents([&] {
                const pav::ConversationManager::Conversations all = m_uis[0]->conversations->conversations();
                for (int i = 0; i < all.size(); ++i)
                    if (all.at(i).isConference() &&
                        !m_uis[0]->conversations->isPendingConversation(all.at(i).conversationUri()))
                        conference = all.at(i).conversationUri();
                return !conference.isEmpty();
            }))
        .step(
            "A's banner",
            [&] {
                m_banner.reset(new ConferenceBanner(conference, PageContext{{}, {}, m_uis[0]->services}, {}));
            },
            afterUiEvents([&] {
                auto* count = m_banner->findChild<wm::rillwork::Label*>("numMembers");
                return count && count->text() == "2" && m_banner->members().size() == 2;
            }));
    ASSERT_EQ(run(script), "");
    QStringList members;
    for (int i = 0; i < m_banner->members().size(); ++i)
        members << m_banner->members().at(i).value("participantUri").toString();
    members.sort();
    EXPECT_EQ(members, QStringList({first, second}));
    stop();
}

}  // namespace
}  // namespace pavui
