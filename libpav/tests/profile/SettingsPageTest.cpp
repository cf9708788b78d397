// The settings page on a scripted core: local options and core globals change once per toggle, the
// keep-history warning, the history deletion, the location flag of the profile and the profiler's
// figures kept out of a user's way.
#include "ContactsUiSupport.h"

#include "AssetDir.h"
#include "ShownTexts.h"
#include "iface/ObservableMonitor.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/OptionsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/contacts/BlockedContactsActivity.h"
#include "pavui/profile/SettingsPage.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/SystemToast.h"

#include <memory>

namespace pavui {
namespace {

class SettingsPageTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        m_navigationPane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
    }
    void releaseHeld() override {
        pavtest::finishShownToasts();
        delete m_settings.data();
        m_navigationPane.reset();
        m_navigation.reset();
        m_activity.reset();
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ContactsUiTest::releaseHeld();
    }
    pav::GlobalsManager& globals() { return *m_services->pavServices()->globalsManager(); }
    pav::OptionsManager& options() { return *m_services->pavServices()->optionsManager(); }

    void setGlobal(const QString& name, const QJsonValue& value) {
        deliver(compact(QJsonObject{
            {"listAdd", QJsonObject{{"type", "global"},
                                    {"elements", QJsonArray{QJsonObject{{"name", name}, {"value", value}}}}}}}));
    }
    // The page with the core's globals in place; earlier requests dropped.
    SettingsPage* open(bool keep = false, const NavigationCallbacks& callbacks = NavigationCallbacks()) {
        globals().keepChatHistory();
        globals().nowPlayingMessageEnabled();
        setGlobal("profile", QJsonObject{{"uri", "pavpim://user/id/me"},
                                         {"displayName", "Me"},
                                         {"pins", QJsonArray{"2A3BC4D5", "2A3BC4D6"}},
                                         {"showLocationTimezone", false}});
        setGlobal("keepChatHistory", keep);
        setGlobal("nowPlayingMessageEnabled", true);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return globals().profile().uri() == "pavpim://user/id/me" && globals().nowPlayingMessageEnabled(); },
            5000));
        m_settings = new SettingsPage(PageContext{m_navigation, m_activity, m_services}, callbacks);
        m_navigation->push(m_settings, true);
        iface::testing::turnLoop();
        iface::testing::turnLoop();
        requests();
        return m_settings;
    }
    QVariant shown(const char* property) { return m_settings->page()->property(property); }
    wm::rillwork::ToggleButton* toggle(const char* name) {
        auto* control = m_settings->page()->findChild<QObject*>(name);
        return control ? control->findChild<wm::rillwork::ToggleButton*>() : nullptr;
    }
    void flip(const char* name) {
        wm::rillwork::ToggleButton* button = toggle(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        iface::testing::turnLoop();
    }
    QList<QJsonObject> globalChanges(const QString& name) {
        QList<QJsonObject> found;
        for (const QString& request : requests()) {
            if (kind(request) != "requestListChange" || body(request).value("type") != "global") continue;
            for (const QJsonValue& element : body(request).value("elements").toArray())
                if (element.toObject().value("name") == name) found << element.toObject();
        }
        return found;
    }
    static wm::rillwork::Dialog* openDialog() {
        for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
            if (auto* d = qobject_cast<wm::rillwork::Dialog*>(dialog)) return d;
        return nullptr;
    }

    const pav::test::AssetDir m_assets{"libpav/assets"};
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<SettingsPage> m_settings;
};

TEST_F(SettingsPageTest, TheBlockedContactsButtonPushesWhatItsOpenerMakesAndNothingWithoutOne) {
    open();
    auto* button = m_settings->page()->findChild<wm::rillwork::Button*>("blockedContactListButton");
    ASSERT_NE(button, nullptr);
    button->click();
    iface::testing::turnLoop();
    EXPECT_EQ(m_navigationPane->top(), m_settings->page()) << "no opener, no page";

    // A second settings page, on top, with the opener.

    QList<PageContext> asked;
    NavigationCallbacks callbacks;
    callbacks.blockedContactsPage = [&](const PageContext& context) -> Activity* {
        asked << context;
        return new BlockedContactsActivity(context);
    };
    open(false, callbacks);
    m_settings->page()->findChild<wm::rillwork::Button*>("blockedContactListButton")->click();
    iface::testing::turnLoop();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].navigation, m_navigation);
    EXPECT_EQ(asked[0].activity, m_activity);
    EXPECT_EQ(asked[0].services, m_services);
    ASSERT_NE(m_navigationPane->top(), nullptr);
    EXPECT_NE(qobject_cast<BlockedContactsActivity*>(m_navigationPane->top()->property("PROP_ACT").value<QObject*>()),
              nullptr);
}

TEST_F(SettingsPageTest, EachLocalOptionIsStoredOncePerToggleAndShown) {
    open();
    const struct {
        const char* control;
        const char* key;
        const char* property;
    } cases[] = {{"showSecurityQuestion", "showSecurityQuestionOnInvites", "showSecurityQuestion"},
                 {"chatBubbleHeadersToggle", "showBubbleHeaderAvatar", "showAvatarsOnBubbles"},
                 {"nfcToggle", "autoAddContactOnNfcTap", "addContactsOnTap"},
                 {"musicUpdateToggle", "musicUpdate", "showMusicUpdates"},
                 {"autoRecordVoiceNotes", "autoRecordVoiceNotes", "autoRecordVoiceNotes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const bool before = options().value(c.key).toBool();
        EXPECT_EQ(shown(c.property).toBool(), before);
        int stored = -1;
        iface::ObservableMonitor watch(
            [&] {
                options().value(c.key);
                ++stored;
            },
            nullptr);
        watch.evaluate();
        flip(c.control);
        EXPECT_EQ(options().value(c.key).toBool(), !before);
        EXPECT_EQ(shown(c.property).toBool(), !before);
        EXPECT_EQ(stored, 1);
        // Changed elsewhere, the page follows.
        options().setValue(c.key, before);
        iface::testing::turnLoop();
        EXPECT_EQ(shown(c.property).toBool(), before);
        EXPECT_EQ(toggle(c.control)->isChecked(), before);
    }
    EXPECT_TRUE(requests().isEmpty()) << "local options stay local";

    auto* layout = m_settings->page()->findChild<wm::rillwork::DropDown*>("contactLayout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(shown("layoutGridMode").toString(), "grid");
    layout->setSelectedIndex(1);
    iface::testing::turnLoop();
    EXPECT_EQ(options().value("contactTabLayout").toString(), "list");
    EXPECT_EQ(shown("layoutGridMode").toString(), "list");
    m_settings->contactLayoutChanged(-1);
    EXPECT_EQ(options().value("contactTabLayout").toString(), "list");
}

// Every toggle carries its setting's name, in the page's order; the layout drop-down shows the
// stored layout, also when it was chosen elsewhere.
TEST_F(SettingsPageTest, EachToggleIsLabelledAndTheLayoutShowsItsValue) {
    open();
    const struct {
        const char* control;
        const char* name;
    } toggles[] = {{"showSecurityQuestion", "Security Question on Invites"},
                   {"chatBubbleHeadersToggle", "Pictures in Chat Bubbles"},
                   {"nfcToggle", "Add Contacts by NFC Tap"},
                   {"musicUpdateToggle", "Music Updates"},
                   {"autoRecordVoiceNotes", "Record Voice Notes at Once"},
                   {"saveChatHistoryToggle", "Save Chat History"},
                   {"showListeningTo", "Show What I'm Listening To"},
                   {"showLocationTimezoneToggle", "Show My Location and Time Zone"},
                   {"allowMobileCalls", "Video Chats over Mobile Network"}};
    QStringList names;
    for (const auto& t : toggles) {
        auto* control = m_settings->page()->findChild<wm::rillwork::Control*>(t.control);
        ASSERT_NE(control, nullptr) << t.control;
        ASSERT_NE(toggle(t.control), nullptr) << t.control;
        EXPECT_EQ(pav::test::shownTexts(control), QStringList{t.name}) << t.control;
        names << t.name;
    }
    // The mobile-calls toggle shows only while video chat is available.
    m_settings->page()->setProperty("showVideoChatSettings", true);
    // The toggles' names come first; the support section's words follow them.
    const QStringList shownNames = pav::test::shownTexts(m_settings->page()).mid(0, names.size());
    EXPECT_EQ(shownNames, names);
    m_settings->page()->setProperty("showVideoChatSettings", false);
    EXPECT_FALSE(pav::test::shownTexts(m_settings->page()).contains("Video Chats over Mobile Network"));

    auto* layout = m_settings->page()->findChild<wm::rillwork::DropDown*>("contactLayout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->title(), "Contact List Layout");
    ASSERT_NE(layout->selectedOption(), nullptr);
    EXPECT_EQ(layout->selectedOption()->text(), "Grid");
    options().setValue("contactTabLayout", QStringLiteral("list"));
    iface::testing::turnLoop();
    ASSERT_NE(layout->selectedOption(), nullptr);
    EXPECT_EQ(layout->selectedOption()->text(), "List");
}

// Writing the profiler's figures is for support: the page's last control, apart from the user's
// settings, with words that say what it is for.
TEST_F(SettingsPageTest, TheProfilerFiguresAreOutOfTheWayWithAWordOfWhatTheyAreFor) {
    open();
    auto* root = m_settings->page()->findChild<wm::rillwork::Container*>("root");
    ASSERT_NE(root, nullptr);
    auto* button = m_settings->page()->findChild<wm::rillwork::Button*>("dumpProfilerData");
    ASSERT_NE(button, nullptr);
    wm::rillwork::Control* last = root->at(root->count() - 1);
    EXPECT_EQ(button->parent(), last);
    EXPECT_EQ(button->appearance(), wm::rillwork::ControlAppearance::Plain);
    const QStringList words = pav::test::shownTexts(last);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_TRUE(words.join(' ').contains("support")) << words.join('|').toStdString();
    // Below the user's settings, past the screen's end: the page scrolls to it.
    bool scrolls = false;
    for (QObject* at = button; at && !scrolls; at = at->parent())
        scrolls = qobject_cast<wm::rillwork::ScrollView*>(at) != nullptr;
    EXPECT_TRUE(scrolls);
}

TEST_F(SettingsPageTest, CoreGlobalsChangeOncePerToggle) {
    open();
    EXPECT_TRUE(shown("showListeningTo").toBool());
    flip("showListeningTo");
    QList<QJsonObject> changes = globalChanges("nowPlayingMessageEnabled");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().value("value"), QJsonValue(false));

    flip("showLocationTimezoneToggle");
    changes = globalChanges("profile");
    ASSERT_EQ(changes.size(), 1);
    const QJsonObject sent = changes.first().value("value").toObject();
    EXPECT_TRUE(sent.value("showLocationTimezone").toBool());
    EXPECT_EQ(sent.value("displayName").toString(), "Me");
    EXPECT_EQ(sent.value("pins").toArray(), (QJsonArray{"2A3BC4D5", "2A3BC4D6"}));
    m_settings->showLocationTimezonestateChanged(false);
    EXPECT_TRUE(globalChanges("profile").isEmpty()) << "the profile already has it";
}

TEST_F(SettingsPageTest, KeepingHistoryAsksFirstAndOnlyContinueStoresIt) {
    open();
    ASSERT_FALSE(shown("saveChatHistory").toBool());
    wm::rillwork::ToggleButton* button = toggle("saveChatHistoryToggle");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "saveChatHistoryToggleButton");

    // Cancel, then a close without a button: unchecked, nothing stored.
    for (const bool viaCancel : {true, false}) {
        SCOPED_TRACE(viaCancel ? "cancel" : "closed");
        button->click();
        iface::testing::turnLoop();
        wm::rillwork::Dialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->property("dialogTitle").toString(), "Warning");
        EXPECT_EQ(dialog->property("actionLabel").toString(), "Continue");
        if (viaCancel)
            dialog->findChild<wm::rillwork::Button*>("cancelButton")->click();
        else
            dialog->close();
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(openDialog(), nullptr);
        EXPECT_TRUE(requests().isEmpty());
    }

    button->click();
    iface::testing::turnLoop();
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
    iface::testing::turnLoop();
    EXPECT_EQ(openDialog(), nullptr);
    QList<QJsonObject> changes = globalChanges("keepChatHistory");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().value("value"), QJsonValue(true));

    setGlobal("keepChatHistory", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("saveChatHistory").toBool(); }, 5000));
    iface::testing::turnLoop();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(requests().isEmpty()) << "the stored value shown is not sent back";
    button->click();
    iface::testing::turnLoop();
    EXPECT_EQ(openDialog(), nullptr) << "off needs no warning";
    changes = globalChanges("keepChatHistory");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().value("value"), QJsonValue(false));
}

TEST_F(SettingsPageTest, DeletingTheHistoryRemovesEveryChatAfterConfirmation) {
    open(true);
    EXPECT_FALSE(shown("enableClearChatHistory").toBool()) << "no chats";
    deliver(R"({"listAll":{"type":"conversation"}})");
    deliver(
        R"({"listChunk":{"type":"conversation","elements":[)"
        R"({"conversationUri":"pavpim://conversation/c1","participants":["","pavpim://user/id/b"]},)"
        R"({"conversationUri":"pavpim://conversation/c2","participants":["","pavpim://user/id/c"]}],"last":true}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("enableClearChatHistory").toBool(); }, 5000));
    requests();

    m_settings->page()->findChild<wm::rillwork::Button*>("clearChatHistoryButton")->click();
    iface::testing::turnLoop();
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("dialogTitle").toString(), "Delete Chat History");
    EXPECT_TRUE(requests().isEmpty()) << "nothing before the confirmation";
    dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    iface::testing::turnLoop();
    QStringList kinds;
    for (const QString& request : requests()) kinds << kind(request);
    EXPECT_EQ(kinds.filter("clearMessageHistory").size(), 1) << kinds.join(' ').toStdString();
    EXPECT_EQ(kinds.size(), 3) << "each chat removed, then the whole history: " << kinds.join(' ').toStdString();
    EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }, 6000));
    EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), "Chat history deleted");
}

}  // namespace
}  // namespace pavui
