// The profile and settings pages on two whole phones, A and B, contacts of each other: A's own page
// commits its name, personal message and status to the core, A's page of B lists B's update, sets
// B's nickname and opens the chat; on both pages the selected segment is the list drawn, whichever
// is chosen; A's settings keep the chat history after the warning and delete it from A's database.
#include "BubblePhonesTest.h"
#include "DrawnTexts.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/Contact.h"
#include "pav/GlobalsManager.h"
#include "pav/OptionsManager.h"
#include "pav/StatusManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/EditableLabel.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/profile/ProfilePage.h"
#include "pavui/profile/SettingsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

class ProfilePagesProcessTest : public pav::test::BubblePhonesTest {
protected:
    ~ProfilePagesProcessTest() override {
        pavtest::finishShownToasts();
        m_pane.reset();
        m_navigation.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A's pages go on this stack.
    void openStack() {
        m_pane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_pane.get()));
    }
    // Pushes A's profile page of the user, with the openers the application binds.
    void pushProfile(const QString& uri, int canStartChat) {
        NavigationCallbacks openers;
        bindPageOpeners(openers);
        auto* editor = new ProfilePage(PageContext{m_navigation, m_activity, m_uiA->services}, uri, canStartChat);
        editor->setNavigation(openers);
        m_navigation->push(editor, true);
    }
    template <class T>
    T* top() const {
        return m_pane && m_pane->top() ? qobject_cast<T*>(m_pane->top()->property("PROP_ACT").value<QObject*>())
                                       : nullptr;
    }
    // B writes the personal message "Out fishing"; done when A's core has it.
    void writeFishing(pav::testing::Script& script) {
        script.step(
            "B writes a personal message",
            [this] {
                pav::Contact profile = m_uiB->globals->profile();
                profile.setPersonalMessage("Out fishing");
                m_uiB->globals->setProfile(profile);
            },
            [this] { return m_a.saw("Out fishing"); });
    }
    static void commit(SmartTextArea* area, const QString& text) {
        area->requestFocus();
        area->textArea()->type(text);
        area->textArea()->submit();
    }
    // The profile changes A wrote since the last call.
    int changesWritten() {
        const int count = m_log.lines.filter("Outgoing JSON (pav): requestListChange").size();
        m_log.lines.clear();
        return count;
    }
    static wm::rillwork::Dialog* openDialog() {
        for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
            if (auto* d = qobject_cast<wm::rillwork::Dialog*>(dialog)) return d;
        return nullptr;
    }

    const pav::test::TemporaryHome m_home;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane;
    SpNavigationContext m_navigation;
    SpActivityContext m_activity{new ActivityContext};
};

TEST_F(ProfilePagesProcessTest, OwnPageCommitsNameMessageAndStatusToTheCore) {
    QString chat;
    int busyId = -1;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A opens its own profile page",
            [&] {
                openStack();
                pushProfile(m_uiA->globals->profile().uri(), 0);
            },
            afterUiEvents([&] {
                return top<ProfilePage>() && top<ProfilePage>()->isSetUp() &&
                       top<ProfilePage>()->nameField()->text() == m_uiA->globals->profile().name();
            }))
        .step(
            "a name of \":)\" goes out with \"=\" for the colon, once",
            [&] {
                changesWritten();
                commit(top<ProfilePage>()->nameField(), ":)");
            },
            afterUiEvents([&] { return m_uiA->globals->profile().displayName() == "=)"; }))
        .step(
            "a name that keeps a colon shows the toast and sends nothing",
            [&] {
                EXPECT_EQ(changesWritten(), 1);
                commit(top<ProfilePage>()->nameField(), "Al: away");
            },
            afterUiEvents([&] {
                return !wm::system::SystemToast::shownToasts().isEmpty() &&
                       wm::system::SystemToast::shownToasts().last()->body() ==
                           "Colon or comma is not allowed in display name";
            }))
        .step(
            "the personal message goes out once and B sees it",
            [&] {
                EXPECT_EQ(changesWritten(), 0);
                commit(top<ProfilePage>()->personalMessageField(), "Out fishing");
            },
            afterUiEvents([&] {
                return m_uiA->globals->profile().personalMessage() == "Out fishing" &&
                       m_uiB->contacts->contact(st_peer).personalMessage() == "Out fishing";
            }))
        .step(
            "choosing Busy sends the status id",
            [&] {
                EXPECT_EQ(changesWritten(), 1);
                EXPECT_EQ(m_uiA->globals->profile().displayName(), "=)") << "the name stays";
                auto* dropDown = top<ProfilePage>()->page()->findChild<wm::rillwork::DropDown*>("statusDropDown");
                ASSERT_NE(dropDown, nullptr);
                int busy = -1;
                for (int i = 0; i < dropDown->count(); ++i)
                    if (dropDown->at(i)->text() == "Busy") busy = i;
                ASSERT_GE(busy, 0);
                const pav::StatusManager::List::Handle statuses =
                    m_uiA->services->pavServices()->statusManager()->statuses();
                for (int i = 0; i < statuses->size(); ++i)
                    if (statuses->at(i).status() == "Busy") busyId = statuses->at(i).id();
                ASSERT_GT(busyId, 0);
                ASSERT_NE(m_uiA->globals->statusMessageId(), busyId) << "a real change";
                dropDown->setSelectedIndex(busy);
            },
            afterUiEvents([&] { return m_uiA->globals->statusMessageId() == busyId; }));
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(changesWritten(), 1);
}

TEST_F(ProfilePagesProcessTest, ContactPageSetsTheNicknameAndOpensTheChat) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    writeFishing(script);
    script
        .step(
            "A opens B's profile page: its updates segment lists B's update",
            [&] {
                openStack();
                pushProfile(st_peer, 1);
            },
            afterUiEvents([&] {
                auto* updates = top<ProfilePage>()
                                    ? top<ProfilePage>()->page()->findChild<wm::rillwork::ListView*>("updatesListView")
                                    : nullptr;
                return updates && updates->dataModel() && updates->dataModel()->childCount({}) == 1 &&
                       !top<ProfilePage>()->page()->property("showEmptyUpdateContainer").toBool() &&
                       top<ProfilePage>() && top<ProfilePage>()->isSetUp() &&
                       top<ProfilePage>()->nicknameLabel()->text() == m_uiA->contacts->contact(st_peer).name() &&
                       top<ProfilePage>()->page()->findChild<wm::rillwork::ActionItem*>("startChat")->parent() ==
                           top<ProfilePage>()->page();
            }))
        .step(
            "a nickname goes out alone, once",
            [&] {
                changesWritten();
                commit(top<ProfilePage>()->nameField(), "Bee :)");
            },
            afterUiEvents([&] {
                return m_uiA->contacts->contact(st_peer).nickname() == "Bee =)" &&
                       top<ProfilePage>()->nicknameLabel()->text() == "Bee =)";
            }))
        .step(
            "start chat opens the chat with B",
            [&] {
                EXPECT_EQ(changesWritten(), 1);
                top<ProfilePage>()->page()->findChild<wm::rillwork::ActionItem*>("startChat")->trigger();
            },
            afterUiEvents([&] { return top<ConversationPane>() != nullptr; }));
    EXPECT_EQ(run(script), "");
}

// A segment is always selected, and the list drawn is the selected segment's, both ways.
TEST_F(ProfilePagesProcessTest, TheSelectedSegmentIsTheListDrawnOnBothProfiles) {
    QString chat;
    auto segments = [this] {
        return top<ProfilePage>()->page()->findChild<wm::rillwork::SegmentedControl*>("segmentedControl");
    };
    auto drawn = [this] { return pav::test::DrawnScene(m_pane.get()).texts().join("\n"); };
    // B's update as the updates list draws it; the page's details show the message itself too.
    const QString saidFishing = "Bea said \"Out fishing\"";
    pav::testing::Script script;
    openChat(script, chat);
    writeFishing(script);
    script
        .step(
            "A opens B's profile: the boxes' segment is selected and only the boxes are drawn",
            [&] {
                openStack();
                pushProfile(st_peer, 1);
            },
            afterUiEvents([&] {
                return top<ProfilePage>() && top<ProfilePage>()->isSetUp() && segments()->selectedIndex() == 1 &&
                       segments()->at(1)->text() == "Profile Boxes" && drawn().contains("No profile boxes") &&
                       !drawn().contains(saidFishing);
            }))
        .step(
            "A chooses the updates: B's update is drawn, the boxes no more", [&] { segments()->setSelectedIndex(0); },
            afterUiEvents([&] { return drawn().contains(saidFishing) && !drawn().contains("No profile boxes"); }))
        .step(
            "A's own profile: the updates' segment is selected and drawn",
            [&] { pushProfile(m_uiA->globals->profile().uri(), 0); }, afterUiEvents([&] {
                return top<ProfilePage>() && top<ProfilePage>()->isSetUp() && segments()->selectedIndex() == 0 &&
                       !drawn().contains("No profile boxes");
            }));
    EXPECT_EQ(run(script), "") << drawn().toStdString();
}

TEST_F(ProfilePagesProcessTest, SettingsKeepTheHistoryAfterTheWarning) {
    bool listening = false;
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A sends B a message; A's settings open",
            [&] {
                m_uiA->conversations->sendTextMessage({st_peer}, "hello", false);
                openStack();
                m_navigation->push(
                    new SettingsPage(PageContext{m_navigation, m_activity, m_uiA->services}, NavigationCallbacks()),
                    true);
            },
            afterUiEvents([&] {
                return m_a.saw(R"("message":"hello")") && top<SettingsPage>() && !m_uiA->globals->keepChatHistory();
            }))
        .step(
            "keep chat history: cancelled, nothing stored",
            [&] {
                changesWritten();
                auto* toggle =
                    top<SettingsPage>()->page()->findChild<wm::rillwork::ToggleButton*>("saveChatHistoryToggleButton");
                toggle->click();
                ASSERT_NE(openDialog(), nullptr);
                openDialog()->findChild<wm::rillwork::Button*>("cancelButton")->click();
                EXPECT_FALSE(toggle->isChecked());
            },
            afterUiEvents([&] { return openDialog() == nullptr; }))
        .step(
            "keep chat history: continued, stored",
            [&] {
                EXPECT_EQ(changesWritten(), 0);
                top<SettingsPage>()
                    ->page()
                    ->findChild<wm::rillwork::ToggleButton*>("saveChatHistoryToggleButton")
                    ->click();
                ASSERT_NE(openDialog(), nullptr);
                openDialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
            },
            afterUiEvents([&] {
                return m_uiA->globals->keepChatHistory() &&
                       top<SettingsPage>()->page()->property("enableClearChatHistory").toBool();
            }))
        .step(
            "the listening-to global changes once",
            [&] {
                EXPECT_EQ(changesWritten(), 1);
                listening = m_uiA->globals->nowPlayingMessageEnabled();
                top<SettingsPage>()->showListeningToChanged(!listening);
            },
            afterUiEvents([&] { return m_uiA->globals->nowPlayingMessageEnabled() != listening; }));
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(changesWritten(), 1);
}

// Stuck: the deletion's requests go out, but the messages stay in A's database within the story's time.
TEST_F(ProfilePagesProcessTest, SettingsDeleteTheHistory) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A sends B a message and keeps the history; A's settings open",
            [&] {
                m_uiA->conversations->sendTextMessage({st_peer}, "hello", false);
                m_uiA->globals->setKeepChatHistory(true);
                openStack();
                m_navigation->push(
                    new SettingsPage(PageContext{m_navigation, m_activity, m_uiA->services}, NavigationCallbacks()),
                    true);
            },
            afterUiEvents([&] {
                return m_a.saw(R"("message":"hello")") && top<SettingsPage>() &&
                       top<SettingsPage>()->page()->property("enableClearChatHistory").toBool();
            }))
        .step(
            "the history is deleted after the confirmation",
            [&] {
                top<SettingsPage>()->page()->findChild<wm::rillwork::Button*>("clearChatHistoryButton")->click();
                ASSERT_NE(openDialog(), nullptr);
                openDialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
            },
            afterUiEvents([&] {
                return !wm::system::SystemToast::shownToasts().isEmpty() &&
                       wm::system::SystemToast::shownToasts().last()->body() == "Chat history deleted";
            }))
        // The core keeps its file locked while it runs: read it once the core has stopped.
        .step(
            "A's core stops: its file holds no messages", [&] { EXPECT_EQ(m_a.stop(), 0); },
            [&] { return m_a.query("select count(*) from TextMessages") == "0\n"; });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
