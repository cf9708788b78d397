// A group's settings pane and administrator list over the whole services bundle, the groups service
// played by a scripted PPS daemon: the administration section by role and password, the toggles'
// changes, the password sheets it opens, the about dialog, and the administrator list's rows,
// additions, removals and its closing once the user lost the rights.
#include "GroupListsSupport.h"
#include "pav/GroupGlobalsManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupAdminListItemProvider.h"
#include "pavui/groups/GroupAdministratorListPage.h"
#include "pavui/groups/GroupContactPickerLayer.h"
#include "pavui/groups/GroupPasswordSheet.h"
#include "pavui/groups/GroupSettingsPane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using namespace wm::rillwork;
using pavtest::listsGroupUri;

QString contactUri(const QString& pin) { return "tuqpim://groupContact/" + pin; }

class GroupSettingsPaneTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        // The groups tab holds the group list while the pages are open.
        m_groupList = m_services->groupManager()->groups();
        m_memberList = m_services->groupManager()->groupContactManager()->groupMembers(listsGroupUri);
    }
    void tearDownUi() override {
        closeUi();
        m_groupList = {};
        m_memberList = {};
    }
    void closeUi() {
        m_navigationPane.reset();
        settle();
        m_navigation.reset();
    }

    struct GroupState {
        bool admin = true;
        bool password = false;
        bool allowInvite = true;
        bool inMessageList = true;
    };
    void group(const GroupState& s) {
        const QJsonObject group{{"uri", listsGroupUri},
                                {"name", "Family"},
                                {"isAdmin", s.admin},
                                {"canRequestAdminByPassword", s.password},
                                {"allowNonAdminToInvite", s.allowInvite},
                                {"showThisGroupsChatMessagesInTheMessageApp", s.inMessageList}};
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":)" + compact({group}) + "}}");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const pav::Group g = m_services->groupManager()->group(listsGroupUri);
                return g.isAdmin() == s.admin && g.canRequestAdminByPassword() == s.password &&
                       g.allowNonAdminToInvite() == s.allowInvite && g.uri() == listsGroupUri;
            },
            5000));
        settle();
    }
    // The members by PIN; a trailing "*" marks an administrator. The own PIN is "ME".
    void members(const QStringList& pins) {
        QJsonArray elements;
        QJsonArray contacts;
        for (const QString& entry : pins) {
            const bool admin = entry.endsWith('*');
            const QString pin = admin ? entry.chopped(1) : entry;
            elements.append(QJsonObject{{"uri", contactUri(pin)}, {"isAdmin", admin}});
            contacts.append(QJsonObject{{"uri", contactUri(pin)}, {"pin", pin}, {"displayName", "<i>" + pin + "</i>"}});
        }
        deliver(R"({"listAdd":{"type":"groupContact","elements":)" + compact(contacts) + "}}");
        listAll("groupMember", listsGroupUri, elements);
        const auto list = m_services->groupManager()->groupContactManager()->memberContacts(listsGroupUri);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (list->size() != pins.size()) return false;
                for (int i = 0; i < list->size(); ++i)
                    if (list->at(i).member().isAdmin() != pins.at(i).endsWith('*')) return false;
                return true;
            },
            5000));
        settle();
    }
    void selfUri() {
        deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"selfUri","value":{"uri":"%1"}}]}})")
                    .arg(contactUri("ME")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_services->groupManager()->groupGlobalsManager()->selfUri() == contactUri("ME"); }, 5000));
    }
    GroupSettingsPane* open() {
        m_navigationPane = std::make_unique<NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
        auto* pane = new GroupSettingsPane(PageContext{m_navigation, m_activity, m_services}, listsGroupUri);
        m_navigation->push(pane, false);
        settle();
        m_pane = pane;
        return pane;
    }
    template <class T = QObject>
    T* child(const char* name) {
        return m_pane->page()->findChild<T*>(QLatin1String(name));
    }
    bool shown(const char* name) { return child<Control>(name)->isVisible(); }
    // The group changes written since the last call, each as its element's JSON text.
    QStringList groupChanges() {
        iface::testing::turnLoop();
        m_services->pavServices()->tuqPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        QStringList out;
        for (std::string frame = m_daemon.read(m_tuq); !frame.empty(); frame = m_daemon.read(m_tuq)) {
            const QString line = QString::fromStdString(frame);
            if (line.contains("testMarker")) return out;
            const QJsonObject request = QJsonDocument::fromJson(line.section("json:", 1).trimmed().toUtf8()).object();
            const QJsonObject change = request.value("requestListChange").toObject();
            if (change.value("type") != "group") continue;
            for (const QJsonValue& element : change.value("elements").toArray())
                out << QString::fromUtf8(QJsonDocument(element.toObject()).toJson(QJsonDocument::Compact));
        }
        ADD_FAILURE() << "the marker never came";
        return out;
    }
    QString toastText() {
        wm::system::SystemToast* toast = m_activity->currentToast();
        return toast ? toast->body() : QString();
    }
    void touchUp(const char* name) {
        TouchEvent event(TouchType::Up, 1, 1);
        emit child<Control>(name)->touch(&event);
    }

    pav::GroupManager::GroupList::Handle m_groupList;
    pav::GroupContactManager::MemberList::Handle m_memberList;
    std::unique_ptr<NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    QPointer<GroupSettingsPane> m_pane;
};

TEST_F(GroupSettingsPaneTest, TheAdministrationSectionFollowsRoleAndPassword) {
    struct Case {
        const char* what;
        bool admin;
        bool password;
        QStringList members;
        const char* adminLabel;
        const char* passwordButton;
        bool howTo;
        bool contactAdmin;
    };
    const Case cases[] = {
        {"administrator without password",
         true,
         false,
         {"ME*", "B", "C*"},
         "Administrators (2)",
         "Create",
         false,
         false},
        {"administrator with password", true, true, {"ME*"}, "Administrators (1)", "Edit", false, false},
        {"member without password", false, false, {"ME", "C*"}, nullptr, nullptr, false, true},
        {"member with password", false, true, {"ME", "C*"}, nullptr, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group({c.admin, c.password});
        members(c.members);
        open();
        EXPECT_EQ(shown("groupAdminSettingsContainer"), c.admin);
        EXPECT_EQ(shown("groupAdminSettingsForNonAdminContainer"), !c.admin);
        if (c.admin) {
            EXPECT_EQ(child<Label>("AdminListLabel")->text(), c.adminLabel);
            EXPECT_EQ(child<Button>("adminPasswordButton")->text(), c.passwordButton);
        } else {
            EXPECT_EQ(shown("howToGetAdminRightsLabel"), c.howTo);
            EXPECT_EQ(shown("enterAdminPasswordContainer"), c.howTo);
            EXPECT_EQ(shown("contactAdminForPrivileges"), c.contactAdmin);
        }
        closeUi();
    }
}

TEST_F(GroupSettingsPaneTest, TogglesShowTheRecordAndSendOnlyRealChanges) {
    group({true, false, false, true});
    members({"ME*"});
    open();
    auto* invite = child<ToggleButton>("allowNonAdminToggle");
    auto* messages = child<ToggleButton>("messageListIntegrationToggle");
    EXPECT_FALSE(invite->isChecked());
    EXPECT_TRUE(messages->isChecked());
    // Showing the record sent nothing back.
    EXPECT_EQ(groupChanges(), QStringList());

    invite->setChecked(true);
    messages->setChecked(false);
    EXPECT_EQ(groupChanges(),
              (QStringList{R"({"allowNonAdminToInvite":true,"icon":"0","name":"Family","uri":"tuqpim://group/1"})",
                           R"({"icon":"0","name":"Family","showThisGroupsChatMessagesInTheMessageApp":false,)"
                           R"("uri":"tuqpim://group/1"})"}));
    // The service reports another change: the toggles follow and send nothing.
    group({true, false, true, false});
    EXPECT_TRUE(invite->isChecked());
    EXPECT_FALSE(messages->isChecked());
    EXPECT_EQ(groupChanges(), QStringList());
}

TEST_F(GroupSettingsPaneTest, SavingAPasswordToastsSavedThenChanged) {
    group({true, false});
    members({"ME*"});
    open();
    for (const bool hadPassword : {false, true}) {
        SCOPED_TRACE(hadPassword ? "change" : "create");
        child<Button>("adminPasswordButton")->click();
        settle();
        GroupPasswordSheet* sheet = m_pane->passwordSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->sheet()->findChild<TitleBar*>("titleBar")->title(), hadPassword ? "Change" : "Create");
        sheet->sheet()->findChild<SmartTextField*>("passwordInput")->textField()->type("secret");
        sheet->sheet()->findChild<SmartTextField*>("confirmPasswordInput")->textField()->type("secret");
        sheet->sheet()->findChild<ActionItem*>("sendAction")->trigger();
        settle();
        EXPECT_FALSE(sheet->sheet()->isOpened());
        EXPECT_EQ(toastText(), hadPassword ? "Password changed" : "Password saved");
        EXPECT_TRUE(shown("groupAdminSettingsContainer"));
        group({true, true});
        EXPECT_EQ(child<Button>("adminPasswordButton")->text(), "Edit");
    }
}

TEST_F(GroupSettingsPaneTest, AMemberWhoseRightPasswordIsAcceptedSeesTheAdministratorSection) {
    group({false, true});
    members({"ME", "C*"});
    open();
    child<Button>("adminPasswordButton_NonAdmin")->click();
    settle();
    GroupPasswordSheet* sheet = m_pane->passwordSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sheet()->findChild<TitleBar*>("titleBar")->title(), "Password");
    sheet->sheet()->findChild<SmartTextField*>("passwordInput")->textField()->type("secret");
    sheet->sheet()->findChild<ActionItem*>("sendAction")->trigger();
    const QList<Request> sentRequests = sent();
    ASSERT_EQ(sentRequests.size(), 1);
    EXPECT_EQ(sentRequests.first().first, "groupAdminRequestByPassword");
    deliver(
        QString(R"({"groupAdminRequestByPasswordResponse":{"groupUri":"%1","isPasswordAccepted":true,"cookie":"%2"}})")
            .arg(listsGroupUri, sheet->cookie()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->sheet()->isOpened(); }, 5000));
    group({true, true});
    members({"ME*", "C*"});
    EXPECT_TRUE(shown("groupAdminSettingsContainer"));
    EXPECT_FALSE(shown("groupAdminSettingsForNonAdminContainer"));
    EXPECT_EQ(child<Label>("AdminListLabel")->text(), "Administrators (2)");
}

TEST_F(GroupSettingsPaneTest, TheAboutDialogOpensOnATouchUpAndGoesWhenClosed) {
    group({true, false});
    members({"ME*"});
    open();
    TouchEvent down(TouchType::Down, 1, 1);
    emit child<Control>("learnAboutAdminLabel")->touch(&down);
    EXPECT_EQ(m_pane->aboutDialog(), nullptr);
    touchUp("learnAboutAdminLabel");
    QPointer<Dialog> first = m_pane->aboutDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpened());
    first->findChild<Button*>("closeButton")->click();
    settle();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(m_pane->aboutDialog(), nullptr);
    touchUp("learnAboutAdminLabel_NonAdmin");
    ASSERT_NE(m_pane->aboutDialog(), nullptr);
    EXPECT_TRUE(m_pane->aboutDialog()->isOpened());
}

class GroupAdministratorListTest : public GroupSettingsPaneTest {
protected:
    GroupAdministratorListPage* openList() {
        open();
        child<Button>("adminListButton")->click();
        settle();
        Page* top = m_navigationPane->top();
        return top ? top->findChild<GroupAdministratorListPage*>() : nullptr;
    }
    ListView* list(GroupAdministratorListPage* page) { return page->page()->findChild<ListView*>("adminList"); }
    // The row's "Delete" action after a long press, or null when none is offered.
    AbstractActionItem* deleteAction(ListView* view, int row) {
        auto* item = qobject_cast<HighlightingListItem*>(view->rowAt({row}));
        if (!item || !item->contextMenuHandler()) return nullptr;
        item->contextMenuHandler()->showMenu();
        return item->findChild<AbstractActionItem*>("deleteAdminAction");
    }
};

TEST_F(GroupAdministratorListTest, RowsOfferDeleteOnlyForOthersAndThePickerAddsInItsOrder) {
    selfUri();
    group({true, false});
    members({"ME*", "B", "C*", "D", "E", "F"});
    QPointer<GroupAdministratorListPage> page = openList();
    ASSERT_NE(page, nullptr);
    ListView* view = list(page);
    ASSERT_EQ(view->dataModel()->childCount({}), 2);
    auto* own = qobject_cast<HighlightingListItem*>(view->rowAt({0}));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->findChild<Label*>("name"), nullptr);
    EXPECT_EQ(own->findChild<Label*>("name")->text(), "<i>ME</i>");
    EXPECT_EQ(own->findChild<Label*>("name")->textFormat(), TextFormat::Plain);
    EXPECT_EQ(deleteAction(view, 0), nullptr);
    AbstractActionItem* remove = deleteAction(view, 1);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->title(), "Delete");
    remove->trigger();
    QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().first, "groupMemberAdminRemove");
    EXPECT_EQ(requests.first().second, (QJsonObject{{"contactUri", contactUri("C")}, {"groupUri", listsGroupUri}}));

    page->page()->findChild<ActionItem*>("inviteAction")->trigger();
    GroupContactPickerLayer* picker = page->contactPicker();
    ASSERT_NE(picker, nullptr);
    auto* pickerList = picker->sheet()->findChild<ListView*>("contactPickerListView");
    ASSERT_EQ(pickerList->dataModel()->childCount({}), 4);
    EXPECT_EQ(picker->sheet()->property("titleText").toString(), "Select Members");
    for (const int row : {3, 0, 2}) pickerList->select({row});
    picker->sheet()->findChild<ActionItem*>("doneAction")->trigger();
    settle();
    QStringList added;
    for (const Request& request : sent()) {
        EXPECT_EQ(request.first, "groupMemberAdminAdd");
        EXPECT_EQ(request.second.value("groupUri").toString(), listsGroupUri);
        added << request.second.value("contactUri").toString();
    }
    // In the picker's row order.
    EXPECT_EQ(added, (QStringList{contactUri("B"), contactUri("E"), contactUri("F")}));
    EXPECT_EQ(page->contactPicker(), nullptr);

    // A member who becomes administrator joins the list.
    members({"ME*", "B*", "C*", "D", "E", "F"});
    EXPECT_EQ(view->dataModel()->childCount({}), 3);
}

TEST_F(GroupAdministratorListTest, LosingTheRightsClosesThePickerAndThePage) {
    selfUri();
    group({true, false});
    members({"ME*", "B", "C*"});
    QPointer<GroupAdministratorListPage> page = openList();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_navigationPane->count(), 2);
    page->page()->findChild<ActionItem*>("inviteAction")->trigger();
    QPointer<Sheet> pickerSheet = page->contactPicker()->sheet();
    ASSERT_TRUE(pickerSheet->isOpened());
    // Another administrator's change keeps the page.
    members({"ME*", "B*", "C*"});
    EXPECT_EQ(m_navigationPane->count(), 2);
    members({"ME", "B*", "C*"});
    settle();
    EXPECT_TRUE(!pickerSheet || !pickerSheet->isOpened());
    EXPECT_EQ(toastText(), "You are no longer an administrator");
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(m_navigationPane->count(), 1);
}

// With every member an administrator the picker offers no one and says why in words the layout
// check reads as such; a member who is not one yet is offered and the words go.
TEST_F(GroupAdministratorListTest, APickerWithNoOneToOfferSaysWhy) {
    selfUri();
    group({true, false});
    members({"ME*", "B*"});
    QPointer<GroupAdministratorListPage> page = openList();
    ASSERT_NE(page, nullptr);
    page->page()->findChild<ActionItem*>("inviteAction")->trigger();
    settle();
    ASSERT_NE(page->contactPicker(), nullptr);
    Sheet* sheet = page->contactPicker()->sheet();
    auto* why = sheet->findChild<Label*>("emptyLabel");
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), "No one to add: every member of the group is an administrator already.");
    auto* app = wm::rillwork::Application::instance();
    app->setScene(m_navigationPane.get());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    // The fixture's names are markup on purpose: only the list's own fault counts here.
    EXPECT_EQ(renderer.faults().filter("empty list"), QStringList());
    members({"ME*", "B*", "C"});
    EXPECT_FALSE(why->isVisible());
    app->setScene(nullptr);
}

TEST_F(GroupAdministratorListTest, WithoutAGroupTheRowsNeverOfferDelete) {
    selfUri();
    group({true, false});
    members({"ME*", "B*"});
    ListView view;
    view.setListItemProvider(new GroupAdminListItemProvider(m_services, QString(), &view));
    view.setDataModel(new pav::DataModelAdapter<pav::GroupMemberContact>(
        m_services->groupManager()->groupContactManager()->memberContacts(listsGroupUri), &view));
    settle();
    auto* row = qobject_cast<HighlightingListItem*>(view.rowAt({1}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<Label*>("name")->text(), "<i>B</i>");
    row->contextMenuHandler()->showMenu();
    EXPECT_EQ(row->findChild<AbstractActionItem*>("deleteAdminAction"), nullptr);
}

}  // namespace
}  // namespace pavui
