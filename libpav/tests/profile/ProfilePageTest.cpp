// The profile page on a scripted core: the name rules, the own page's name, personal message and
// status commits, the contact page's nickname, actions and chat, and the timeline lists.
#include "ContactsUiSupport.h"

#include "AssetDir.h"
#include "PlatformIcons.h"
#include "ShownTexts.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/OptionsManager.h"
#include "pav/StatusManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AnimatedImageView.h"
#include "pavui/EditableLabel.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/invitations/BarcodeSheet.h"
#include "pavui/profile/CustomStatusEditor.h"
#include "pavui/profile/OwnProfilePart.h"
#include "pavui/profile/ProfilePage.h"
#include "pavui/profile/profileTexts.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/SystemToast.h"

#include <cstdlib>
#include <memory>

namespace pavui {
namespace {

const char* const st_me = "pavpim://user/id/me";
const char* const st_bob = "pavpim://user/id/b";
const char* const st_stranger = "pavpim://user/id/s";

TEST(ProfileNameRules, SmileysStartWithAnEqualsSignAndColonsOrCommasAreRefused) {
    const struct {
        const char* name;
        const char* rewritten;
        NameError error;
    } cases[] = {
        {":)", "=)", NameError::None},
        {"Ann :-D and :P", "Ann =-D and =P", NameError::None},
        {":):(", "=)=(", NameError::None},
        {"a:b", "a:b", NameError::ColonOrComma},
        {"Ann, Bob", "Ann, Bob", NameError::ColonOrComma},
        {"::)", ":=)", NameError::ColonOrComma},
        {"   ", "   ", NameError::Empty},
        {"", "", NameError::Empty},
        {"Bob", "Bob", NameError::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewriteNameEmoticons(c.name), QString(c.rewritten));
        EXPECT_EQ(displayNameError(c.name), c.error);
    }
    EXPECT_EQ(locationFlagText("GB"), "*UK*");
    EXPECT_EQ(locationFlagText("DE"), "*DE*");
    // What the location line shows of the flag: no markup, a name a reader knows.
    const struct {
        const char* code;
        const char* name;
    } countries[] = {{"CA", "Canada"}, {"GB", "United Kingdom"}, {"de", "Germany"}, {"QQ", "QQ"}, {"", ""}};
    for (const auto& c : countries) EXPECT_EQ(locationCountryName(c.code), QString(c.name)) << c.code;
}

class ProfilePageTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        m_navigationPane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
    }
    void releaseHeld() override {
        pavtest::finishShownToasts();
        delete m_editor.data();
        m_statuses.reset();
        m_conversations = {};
        m_navigationPane.reset();
        m_navigation.reset();
        m_activity.reset();
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ContactsUiTest::releaseHeld();
    }

    pav::GlobalsManager& globals() { return *m_services->pavServices()->globalsManager(); }

    static QJsonObject ownProfile() {
        return {{"uri", st_me},
                {"displayName", "Me"},
                {"personalMessage", "Hello"},
                {"pins", QJsonArray{"2A3BC4D5", "2A3BC4D6"}},
                {"nowPlayingMessage", "Song"},
                {"location", "GB"},
                {"timezone", "Europe/London"},
                {"showLocationTimezone", true}};
    }
    void setGlobal(const QString& name, const QJsonValue& value, const char* how = "listAdd") {
        deliver(compact(
            QJsonObject{{how, QJsonObject{{"type", "global"},
                                          {"elements", QJsonArray{QJsonObject{{"name", name}, {"value", value}}}}}}}));
    }
    void deliverProfile(const QJsonObject& profile = ownProfile()) {
        setGlobal("profile", profile);
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals().profile().uri() == st_me; }, 5000));
        iface::testing::turnLoop();
    }
    void deliverStatuses() {
        m_statuses = m_services->pavServices()->statusManager()->statuses();
        iface::testing::turnLoop();
        deliver(R"({"listAll":{"type":"status"}})");
        deliver(R"({"listChunk":{"type":"status","elements":[)"
                R"({"id":0,"status":"Available","showBusy":false,"readOnly":true},)"
                R"({"id":1,"status":"Busy","showBusy":true,"readOnly":true},)"
                R"({"id":5,"status":"Fishing","showBusy":false,"readOnly":false}],"last":true}})");
        setGlobal("statusMessageId", QJsonObject{{"id", 0}});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->pavServices()->statusManager()->statuses()->size() == 3; }, 5000));
        iface::testing::turnLoop();
    }
    // Through the application's profile opener, which hands on the openers bound before it (the chat's
    // among them).
    ProfilePage* open(const QString& uri, int canStartChat = 1) {
        NavigationCallbacks openers;
        bindPageOpeners(openers);
        m_editor = qobject_cast<ProfilePage*>(
            openers.profilePage(PageContext{m_navigation, m_activity, m_services}, {uri, canStartChat}));
        EXPECT_NE(m_editor, nullptr);
        m_navigation->push(m_editor, true);
        iface::testing::turnLoop();
        return m_editor;
    }
    // The own page with the profile and statuses in place; earlier requests dropped.
    ProfilePage* openOwn() {
        deliverProfile();
        deliverStatuses();
        ProfilePage* editor = open(st_me, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->isSetUp(); }, 5000));
        iface::testing::turnLoop();
        requests();
        return editor;
    }
    // The global changes of the name among the requests since the last call.
    QList<QJsonObject> globalChanges(const QString& name) {
        QList<QJsonObject> found;
        for (const QString& request : requests()) {
            if (kind(request) != "requestListChange" || body(request).value("type") != "global") continue;
            for (const QJsonValue& element : body(request).value("elements").toArray())
                if (element.toObject().value("name") == name) found << element.toObject();
        }
        return found;
    }
    static void commit(SmartTextArea* area, const QString& text) {
        area->requestFocus();
        area->textArea()->type(text);
        area->loseFocus();
        iface::testing::turnLoop();
    }
    static QString lastToast() {
        const auto toasts = wm::system::SystemToast::shownToasts();
        return toasts.isEmpty() ? QString() : toasts.last()->body();
    }
    QStringList actionTitles() const {
        QStringList titles;
        for (int i = 0; i < m_editor->page()->actionCount(); ++i) titles << m_editor->page()->actionAt(i)->title();
        return titles;
    }

    const pav::test::AssetDir m_assets{"libpav/assets"};
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ProfilePage> m_editor;
    pav::StatusManager::List::Handle m_statuses;
    pav::ConversationManager::Conversations m_conversations;
};

TEST_F(ProfilePageTest, OwnPageWaitsForTheProfileThenShowsIt) {
    iface::testing::LogCapture log;
    ProfilePage* editor = open(st_me, 0);
    EXPECT_TRUE(log.has("GlobalsManager::isMe is in pending state"));
    EXPECT_FALSE(editor->isSetUp());
    EXPECT_EQ(editor->nameField(), nullptr) << "no controls before the answer";
    deliverProfile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    EXPECT_TRUE(editor->isMe());
    ASSERT_NE(editor->nameField(), nullptr);
    EXPECT_EQ(editor->nameField()->text(), "Me");
    EXPECT_EQ(editor->personalMessageField()->text(), "Hello");
    auto* details = editor->page()->findChild<QObject*>("profileDetailsControl");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->property("showLocationField").toBool());
    EXPECT_EQ(details->property("flagString").toString(), "*UK*");
    EXPECT_EQ(details->findChild<wm::rillwork::Label*>("flagLabel")->text(), "United Kingdom");
    EXPECT_EQ(actionTitles(), QStringList({"Show Barcode"}));
}

// The barcode action opens the sheet the page's opener made; a page given no opener has none to open.
TEST_F(ProfilePageTest, TheBarcodeActionOpensTheSheetFromTheOpener) {
    ProfilePage* editor = openOwn();
    auto* barcode = qobject_cast<BarcodeSheet*>(editor->barcodeSheet());
    ASSERT_NE(barcode, nullptr);
    ASSERT_NE(barcode->sheet(), nullptr);
    EXPECT_FALSE(barcode->sheet()->isOpened());
    auto* action = editor->page()->findChild<wm::rillwork::ActionItem*>("showBarcodeSheet");
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_TRUE(barcode->sheet()->isOpened());
    barcode->sheet()->close();

    editor->setNavigation({});
    EXPECT_EQ(editor->barcodeSheet(), nullptr);
    action->trigger();
}

// Both modes show the title, the picture and, when the user shares them, the location and local
// time; a tap on the picture answers.
TEST_F(ProfilePageTest, BothModesShowTitlePictureAndLocation) {
    iface::testing::LogCapture log;
    ProfilePage* own = openOwn();
    ASSERT_NE(own->page()->titleBar(), nullptr);
    EXPECT_EQ(own->page()->titleBar()->title(), "Profile");
    auto* picture = own->page()->findChild<AnimatedImageView*>("avatarImageView");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->image().isNull()) << "the own picture, or the default one";
    auto* details = own->page()->findChild<QObject*>("profileDetailsControl");
    ASSERT_NE(details, nullptr);
    const QString time = details->property("locationString").toString();
    EXPECT_FALSE(time.isEmpty());
    const QStringList shown = pav::test::shownTexts(own->page());
    EXPECT_TRUE(shown.contains("United Kingdom")) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains("*UK*")) << "no flag's markup";
    EXPECT_TRUE(shown.contains(time)) << shown.join(" | ").toStdString();
    EXPECT_FALSE(
        shown.contains("Your location and local time are not shown to your contacts. You can show them in "
                       "Settings."));
    auto* tap = picture->findChild<wm::rillwork::TapHandler*>();
    ASSERT_NE(tap, nullptr) << "the picture opens the editor";
    tap->tap();
    EXPECT_TRUE(log.has("showAvatar"));

    // Not shared: the own page says so and where to change it.
    QJsonObject hidden = ownProfile();
    hidden.insert("showLocationTimezone", false);
    setGlobal("profile", hidden, "listChange");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !globals().profile().showLocationTimezone(); }, 5000));
    iface::testing::turnLoop();
    const QStringList hiddenShown = pav::test::shownTexts(own->page());
    EXPECT_FALSE(hiddenShown.contains("United Kingdom"));
    EXPECT_TRUE(
        hiddenShown.contains("Your location and local time are not shown to your contacts. You can show "
                             "them in Settings."));
    delete m_editor.data();

    users({user(st_bob, "Bob", "2B3BC4D5")});
    ProfilePage* contact = open(st_bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contact->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    ASSERT_NE(contact->page()->titleBar(), nullptr);
    EXPECT_EQ(contact->page()->titleBar()->title(), "Profile");
    auto* contactPicture = contact->page()->findChild<AnimatedImageView*>("avatarImageView");
    ASSERT_NE(contactPicture, nullptr);
    EXPECT_FALSE(contactPicture->image().isNull());
    EXPECT_NE(contactPicture->findChild<wm::rillwork::TapHandler*>(), nullptr);
}

// A contact's page shows the picture as the own page does, centred on the page, her personal
// message whole on the lines it takes (the longest the core keeps), and the contact's status only
// with a value: no empty control, and no drop-down (that is the own page's).
TEST_F(ProfilePageTest, AContactsPageCentresThePictureAndShowsTheStatusOnlyWithAValue) {
    QJsonObject bob = user(st_bob, "Bob", "2B3BC4D5");
    bob.insert("currentStatus", "Fishing");
    const QString message = QString("Out on the lake until the ice comes, then at the harbour most days. ")
                                .repeated(3)
                                .left(textBounds::personalMessage);
    bob.insert("personalMessage", message);
    deliverProfile();
    users({bob});
    ProfilePage* contact = open(st_bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contact->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    EXPECT_EQ(contact->page()->findChild<wm::rillwork::DropDown*>("statusDropDown"), nullptr);
    EXPECT_TRUE(pav::test::shownTexts(contact->page()).contains("Fishing"));

    auto* app = wm::rillwork::Application::instance();
    app->setScene(m_navigationPane.get());
    // Its actions show the platform's icons.
    const pav::test::PlatformIcons icons;
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    const QRect picture = renderer.rectOf(contact->page()->findChild<AnimatedImageView*>("avatarImageView"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(std::abs(picture.center().x() - wm::rillwork::SceneRenderer::frameWidth / 2), 1)
        << "left " << picture.left() << ", width " << picture.width();
    EXPECT_TRUE(renderer.faults().isEmpty()) << renderer.faults().join("\n").toStdString();
    auto* said = contact->page()->findChild<wm::rillwork::Label*>("personalMessageLabel");
    ASSERT_NE(said, nullptr);
    int drawnLines = 0;
    for (const wm::rillwork::detail::DrawnItem& item : renderer.items())
        if (item.kind == wm::rillwork::detail::DrawnItem::Text && item.node == said) {
            EXPECT_FALSE(item.elided);
            EXPECT_EQ(item.shown.split('\n').join(' '), message.trimmed());
            drawnLines = item.shown.split('\n').size();
        }
    EXPECT_GT(drawnLines, 1) << "a message of the core's longest takes lines";

    // No status: nothing shows where it would be.
    bob.insert("currentStatus", "");
    changeUser(bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contacts().contact(st_bob).currentStatus().isEmpty(); }, 5000));
    iface::testing::turnLoop();
    auto* status = contact->page()->findChild<wm::rillwork::Label*>("statusMessageLabel");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(pav::test::shownUpTo(status, contact->page())) << "no empty status";
    renderer.render();
    EXPECT_TRUE(renderer.rectOf(status).isNull());
    app->setScene(nullptr);

    // The own page keeps its drop-down.
    delete m_editor.data();
    deliverStatuses();
    ProfilePage* own = open(st_me, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return own->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    auto* dropDown = own->page()->findChild<wm::rillwork::DropDown*>("statusDropDown");
    ASSERT_NE(dropDown, nullptr);
    EXPECT_TRUE(pav::test::shownUpTo(dropDown, own->page()));
}

TEST_F(ProfilePageTest, CommittingTheNameChangesOnlyTheDisplayName) {
    ProfilePage* editor = openOwn();
    commit(editor->nameField(), ":)");
    const QList<QJsonObject> changes = globalChanges("profile");
    ASSERT_EQ(changes.size(), 1);
    const QJsonObject sent = changes.first().value("value").toObject();
    EXPECT_EQ(sent.value("displayName").toString(), "=)");
    EXPECT_EQ(sent.value("personalMessage").toString(), "Hello");
    EXPECT_EQ(sent.value("nowPlayingMessage").toString(), "Song");
    EXPECT_EQ(sent.value("pins").toArray(), (QJsonArray{"2A3BC4D5", "2A3BC4D6"})) << "every PIN kept";
}

TEST_F(ProfilePageTest, ForbiddenOrBlankNamesShowTheirToastAndSendNothing) {
    ProfilePage* editor = openOwn();
    const struct {
        const char* name;
        const char* toast;
    } cases[] = {{"Ann: the first", "Colon or comma is not allowed in display name"},
                 {"Ann, Bob", "Colon or comma is not allowed in display name"},
                 {"   ", "Display name cannot be empty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commit(editor->nameField(), c.name);
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_TRUE(globalChanges("profile").isEmpty());
    }
    EXPECT_EQ(editor->nameField()->hintText(), "Display name cannot be empty");
    // Enter commits with the focus still in the field: validated all the same.
    editor->nameField()->requestFocus();
    editor->nameField()->textArea()->type("x,y");
    editor->nameField()->textArea()->submit();
    iface::testing::turnLoop();
    EXPECT_EQ(lastToast(), "Colon or comma is not allowed in display name");
    EXPECT_TRUE(globalChanges("profile").isEmpty());
}

TEST_F(ProfilePageTest, PersonalMessageCommitsOnceAndTheEmoticonButtonHoldsItBack) {
    ProfilePage* editor = openOwn();
    commit(editor->personalMessageField(), "Hello");
    EXPECT_TRUE(globalChanges("profile").isEmpty()) << "unchanged";

    SmartTextArea* message = editor->personalMessageField();
    message->requestFocus();
    message->textArea()->type("Out fishing");
    editor->part()->onEmoticonButtonTapped(nullptr);
    message->loseFocus();
    iface::testing::turnLoop();
    EXPECT_TRUE(globalChanges("profile").isEmpty()) << "the focus went to the emoticon button";

    message->requestFocus();
    message->textArea()->submit();
    iface::testing::turnLoop();
    const QList<QJsonObject> changes = globalChanges("profile");
    ASSERT_EQ(changes.size(), 1);
    const QJsonObject sent = changes.first().value("value").toObject();
    EXPECT_EQ(sent.value("personalMessage").toString(), "Out fishing");
    EXPECT_EQ(sent.value("displayName").toString(), "Me");
}

TEST_F(ProfilePageTest, ChoosingAStatusSendsItsIdAndTheLastEntryOpensTheEditor) {
    ProfilePage* editor = openOwn();
    auto* dropDown = editor->page()->findChild<wm::rillwork::DropDown*>("statusDropDown");
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->count(), 4);
    EXPECT_EQ(dropDown->selectedIndex(), 0);
    EXPECT_EQ(dropDown->at(3)->text(), "Edit Status Messages");

    dropDown->setSelectedIndex(2);
    iface::testing::turnLoop();
    const QList<QJsonObject> changes = globalChanges("statusMessageId");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().value("value"), QJsonValue(QJsonObject{{"id", 5}}));

    setGlobal("statusMessageId", QJsonObject{{"id", 5}}, "listChange");
    ASSERT_TRUE(QTest::qWaitFor([&] { return globals().statusMessageId() == 5; }, 5000));
    iface::testing::turnLoop();
    auto* own = qobject_cast<OwnProfilePart*>(editor->part());
    ASSERT_NE(own, nullptr);
    own->onStatusChanged(2);
    EXPECT_TRUE(globalChanges("statusMessageId").isEmpty()) << "already the status";

    dropDown->setSelectedIndex(3);
    iface::testing::turnLoop();
    ASSERT_NE(editor->customStatusEditor(), nullptr);
    EXPECT_TRUE(editor->customStatusEditor()->sheet()->isOpened());
    editor->customStatusEditor()->sheet()->close();
    iface::testing::turnLoop();
    EXPECT_EQ(dropDown->selectedIndex(), 2) << "the current status again";
    EXPECT_TRUE(globalChanges("statusMessageId").isEmpty());
}

TEST_F(ProfilePageTest, ContactPageSetsAndResetsTheNickname) {
    deliverProfile();
    users({user(st_bob, "Bob, Jr", "2B3BC4D5")});
    ProfilePage* editor = open(st_bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    ASSERT_NE(editor->nicknameLabel(), nullptr);
    EXPECT_EQ(editor->nicknameLabel()->text(), "Bob, Jr");
    EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty()) << "a stored name is shown as it is";
    // A name, not a field, until the user edits it.
    wm::rillwork::TextArea* area = editor->nicknameLabel()->textArea()->textArea();
    EXPECT_FALSE(area->backgroundVisible());
    area->requestFocus();
    EXPECT_TRUE(area->backgroundVisible()) << "framed while edited";
    area->loseFocus();
    EXPECT_FALSE(area->backgroundVisible());
    auto* reset = editor->page()->findChild<wm::rillwork::ImageButton*>("resetDisplayName");
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isVisible());
    EXPECT_EQ(actionTitles(), QStringList({"Show", "Open", "Open Chat"}));
    requests();

    commit(editor->nameField(), "Bobby :)");
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(body(sent.first()).value("elements").toArray(),
              (QJsonArray{QJsonObject{{"uri", st_bob}, {"nickname", "Bobby =)"}}}))
        << "one change with only the nickname";

    QJsonObject nicknamed = user(st_bob, "Bob, Jr", "2B3BC4D5");
    nicknamed["nickname"] = "Bobby =)";
    changeUser(nicknamed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reset->isVisible(); }, 5000));
    EXPECT_EQ(editor->nicknameLabel()->text(), "Bobby =)");
    EXPECT_TRUE(requests().isEmpty()) << "the shown nickname is not sent back";
    reset->click();
    sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent.first()).value("elements").toArray(),
              (QJsonArray{QJsonObject{{"uri", st_bob}, {"nickname", ""}}}));
}

// The contact's page holds the nickname back as the own page holds the name: an edit left for the
// emoticon button is sent on Enter, once.
TEST_F(ProfilePageTest, TheEmoticonButtonHoldsTheNicknameBackUntilEnter) {
    deliverProfile();
    users({user(st_bob, "Bob", "2B3BC4D5")});
    ProfilePage* editor = open(st_bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    EXPECT_FALSE(editor->isMe());
    EXPECT_EQ(editor->personalMessageField(), nullptr) << "the own page's field";
    EXPECT_EQ(editor->customStatusEditor(), nullptr);
    requests();

    SmartTextArea* name = editor->nameField();
    ASSERT_NE(name, nullptr);
    name->requestFocus();
    name->textArea()->type("Bobby");
    editor->part()->onEmoticonButtonTapped(nullptr);
    name->loseFocus();
    iface::testing::turnLoop();
    EXPECT_TRUE(requests().isEmpty()) << "the focus went to the emoticon button";

    name->requestFocus();
    name->textArea()->submit();
    iface::testing::turnLoop();
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(body(sent.first()).value("elements").toArray(),
              (QJsonArray{QJsonObject{{"uri", st_bob}, {"nickname", "Bobby"}}}));
}

TEST_F(ProfilePageTest, StrangersGetTheInviteActionUnlessAnInvitationIsPending) {
    deliverProfile();
    users({user(st_bob, "Bob", "2B3BC4D5")});
    ProfilePage* editor = open(st_stranger);
    ASSERT_TRUE(QTest::qWaitFor([&] { return actionTitles().contains("Invite"); }, 5000));
    EXPECT_EQ(actionTitles(), QStringList({"Show", "Invite"}));
    deliver(R"({"listAll":{"type":"pendingContact"}})");
    deliver(QString(R"({"listChunk":{"type":"pendingContact","elements":[{"id":"pavpim://invitation/1",)"
                    R"("userUri":"%1","status":"Pending","incoming":false}],"last":true}})")
                .arg(st_stranger));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !actionTitles().contains("Invite"); }, 5000));
    EXPECT_EQ(actionTitles(), QStringList({"Show"}));
    Q_UNUSED(editor);
}

// The invite action opens the sheet through the page's opener, preset with the contact's PIN; the
// sheet goes when the user closes it.
TEST_F(ProfilePageTest, TheInviteActionOpensTheSheetThroughTheOpener) {
    deliverProfile();
    users({user(st_bob, "Bob", "2B3BC4D5")});
    ProfilePage* editor = open(st_bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isSetUp(); }, 5000));
    QString presetPin;
    QPointer<wm::rillwork::Sheet> sheet;
    NavigationCallbacks openers;
    openers.openComposeInvite = [&](const PageContext&, const ComposeInviteParams& params) -> wm::rillwork::Sheet* {
        presetPin = params.pin;
        sheet = new wm::rillwork::Sheet;
        sheet->open();
        return sheet.data();
    };
    editor->setNavigation(openers);
    auto* invite = editor->page()->findChild<wm::rillwork::ActionItem*>("invite");
    ASSERT_NE(invite, nullptr);
    invite->trigger();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(presetPin, "2B3BC4D5");
    sheet->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(ProfilePageTest, StartChatOpensTheConversationUnlessOpenedFromAChat) {
    deliverProfile();
    users({user(st_bob, "Bob", "2B3BC4D5")});
    m_conversations = m_services->pavServices()->conversationManager()->conversations();
    iface::testing::turnLoop();
    deliver(QString(R"({"listAll":{"type":"conversation"}})"));
    deliver(QString(R"({"listChunk":{"type":"conversation","elements":[{"conversationUri":"pavpim://conversation/c1",)"
                    R"("participants":["","%1"],"isConference":false,"numMessages":"0"}],"last":true}})")
                .arg(st_bob));
    {
        // Opened from inside a chat: not pushed, only looked at.
        ProfilePage fromChat(PageContext{m_navigation, m_activity, m_services}, st_bob, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fromChat.page()->actionCount() == 3; }, 5000));
        auto* startChat = fromChat.page()->findChild<wm::rillwork::ActionItem*>("startChat");
        ASSERT_NE(startChat, nullptr);
        EXPECT_FALSE(startChat->isEnabled());
    }
    iface::testing::turnLoop();

    ProfilePage* editor = open(st_bob, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return actionTitles().contains("Open Chat"); }, 5000));
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !m_services->pavServices()
                        ->conversationManager()
                        ->conversationUriWithContact(st_bob)
                        ->get()
                        .isEmpty();
        },
        5000));
    editor->page()->findChild<wm::rillwork::ActionItem*>("startChat")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_navigationPane->count() == 2; }, 5000)) << m_navigationPane->count();
    auto* pane = qobject_cast<ConversationPane*>(m_navigationPane->top()->property("PROP_ACT").value<QObject*>());
    ASSERT_NE(pane, nullptr);
}

// Until the updates arrive the timeline says they are loading; then it shows them, or says there
// are none.
TEST_F(ProfilePageTest, TheTimelineShowsTheUsersUpdatesAndTheEmptyStateOnceArrived) {
    deliverProfile();
    users({user(st_bob, "Bob", "2B3BC4D5")});
    m_services->pavServices()->optionsManager()->setValue("musicUpdate", false);
    ProfilePage* editor = open(st_bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isSetUp(); }, 5000));
    iface::testing::turnLoop();
    EXPECT_FALSE(editor->page()->property("showEmptyUpdateContainer").toBool()) << "not arrived yet";
    // Meanwhile its place says the updates are on their way, not that there are none.
    auto* words = editor->page()->findChild<wm::rillwork::Label*>("emptyUpdatesLabel");
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isVisible());
    EXPECT_EQ(words->text(), "Loading updates...");
    deliver(R"({"listAll":{"type":"recentUpdate"}})");
    deliver(QString(R"({"listChunk":{"type":"recentUpdate","elements":[)"
                    R"({"id":"1","userUri":"%1","type":"NowPlayingMessage","timestamp":10},)"
                    R"({"id":"2","userUri":"pavpim://user/id/other","type":"PersonalMessage","timestamp":20}],)"
                    R"("last":true}})")
                .arg(st_bob));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->page()->property("showEmptyUpdateContainer").toBool(); }, 5000))
        << "a now-playing update is left out with music updates off";
    EXPECT_EQ(words->text(), "No updates yet");
    EXPECT_TRUE(words->isVisible());
    deliver(QString(R"({"listAdd":{"type":"recentUpdate","elements":[)"
                    R"({"id":"3","userUri":"%1","type":"PersonalMessage","timestamp":30}]}})")
                .arg(st_bob));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->page()->property("showEmptyUpdateContainer").toBool(); }, 5000));
    auto* list = editor->page()->findChild<wm::rillwork::ListView*>("updatesListView");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->dataModel(), nullptr);
    EXPECT_EQ(list->dataModel()->childCount({}), 1);
    iface::testing::turnLoop();
    auto* row = qobject_cast<wm::rillwork::CustomControl*>(list->rowAt({0}));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->root(), nullptr);
    EXPECT_TRUE(row->root()->property("updateText").toString().contains("Bob")) << "B's own row";
}

}  // namespace
}  // namespace pavui
