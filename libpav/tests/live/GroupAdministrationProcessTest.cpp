// A group's administration through its settings pages on two whole phones (messaging core and
// groups service each): Alice sets an administration password in her settings pane; Bob enters a
// wrong one, then the right one and his settings pane turns to the administrator section; Alice
// takes his rights back from her administrator list and Bob's open administrator list closes.
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupAdministratorListPage.h"
#include "pavui/groups/GroupPasswordSheet.h"
#include "pavui/groups/GroupSettingsPane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString group = "tuqpim://group/1";

template <class T = QObject>
T* named(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

// One phone's settings pages.
struct AdminPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        // As the groups tab holds it.
        groups = services->groupManager()->groups();
    }
    void reset() {
        groups = {};
        GroupPagesPhone::reset();
    }
    bool ready() const {
        return membersReady() && !services->groupManager()->groupGlobalsManager()->selfUri().isEmpty() &&
               services->groupManager()->hasGroup(group);
    }
    void openSettings() {
        navigation->push(new pavui::GroupSettingsPane(pavui::PageContext{navigation, activity, services}, group),
                         false);
    }
    template <class T>
    T* pageActivity(int index) const {
        return pane && pane->count() > index ? pane->at(index)->findChild<T*>(QString(), Qt::FindDirectChildrenOnly)
                                             : nullptr;
    }
    pavui::GroupSettingsPane* settings() const { return pageActivity<pavui::GroupSettingsPane>(0); }
    pavui::GroupAdministratorListPage* adminList() const { return pageActivity<pavui::GroupAdministratorListPage>(1); }
    bool shown(const char* name) const {
        auto* control = settings() ? named<wm::rillwork::Control>(settings()->page(), name) : nullptr;
        return control && control->isVisible();
    }
    wm::rillwork::Sheet* sheet() const {
        return settings() && settings()->passwordSheet() ? settings()->passwordSheet()->sheet() : nullptr;
    }
    pavui::SmartTextField* field(const char* name) const { return named<pavui::SmartTextField>(sheet(), name); }
    QString toast() const { return activity->currentToast() ? activity->currentToast()->body() : QString(); }
    void click(const char* name) const { named<wm::rillwork::Button>(settings()->page(), name)->click(); }
    int adminRows() const {
        auto* list = adminList() ? named<wm::rillwork::ListView>(adminList()->page(), "adminList") : nullptr;
        return list && list->dataModel() ? list->dataModel()->childCount({}) : -1;
    }
    // Long-presses each row; triggers the first "Delete" offered. False when none is.
    bool deleteOtherAdmin() const {
        auto* list = named<wm::rillwork::ListView>(adminList()->page(), "adminList");
        for (int i = 0; i < adminRows(); ++i) {
            auto* row = qobject_cast<pavui::HighlightingListItem*>(list->rowAt({i}));
            if (!row || !row->contextMenuHandler()) continue;
            row->contextMenuHandler()->showMenu();
            if (auto* remove = named<wm::rillwork::AbstractActionItem>(row, "deleteAdminAction")) {
                remove->trigger();
                return true;
            }
        }
        return false;
    }
    std::string state() const {
        if (!services) return "not started";
        return QString(
                   "self \"%8\", members %1, pages %2, admin %3, password %4, sheet %5, toast \"%6\", "
                   "admin rows %7")
            .arg(members->size())
            .arg(pane ? pane->count() : -1)
            .arg(services->groupManager()->isAdmin(group))
            .arg(services->groupManager()->group(group).canRequestAdminByPassword())
            .arg(sheet() && sheet()->isOpened())
            .arg(toast())
            .arg(adminRows())
            .arg(services->groupManager()->groupGlobalsManager()->selfUri())
            .toStdString();
    }

    GroupManager::GroupList::Handle groups;
};

class GroupAdministrationProcessTest : public test::GroupPhonesTest {
protected:
    GroupAdministrationProcessTest() : GroupPhonesTest("0a0b5e71", "0b0b5e72", 471) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupAdministrationProcessTest, APasswordMakesBAdministratorUntilARemovesHisRights) {
    test::useEnglishPages();
    AdminPhone uiA;
    AdminPhone uiB;
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' services start and list both members", uiA, a, uiB, b)
        .step(
            "both open the settings: A the administrator section, B the way to ask an administrator",
            [&] {
                uiA.openSettings();
                uiB.openSettings();
            },
            afterUiEvents([&] {
                return uiA.shown("groupAdminSettingsContainer") &&
                       !uiA.shown("groupAdminSettingsForNonAdminContainer") &&
                       uiB.shown("groupAdminSettingsForNonAdminContainer") && uiB.shown("contactAdminForPrivileges") &&
                       !uiB.shown("enterAdminPasswordContainer");
            }))
        .step(
            "A sets a password: \"Password saved\", and B is offered to enter it",
            [&] {
                uiA.click("adminPasswordButton");
                ASSERT_NE(uiA.sheet(), nullptr);
                uiA.field("passwordInput")->textField()->type("pw-42");
                uiA.field("confirmPasswordInput")->textField()->type("pw-42");
                named<wm::rillwork::ActionItem>(uiA.sheet(), "sendAction")->trigger();
            },
            afterUiEvents([&] {
                return uiA.toast() == "Password saved" && !uiA.sheet()->isOpened() &&
                       named<wm::rillwork::Button>(uiA.settings()->page(), "adminPasswordButton")->text() == "Edit" &&
                       uiB.shown("enterAdminPasswordContainer") && !uiB.shown("contactAdminForPrivileges");
            }))
        .step(
            "B enters a wrong password: \"Password incorrect\", the field marked, the sheet still open",
            [&] {
                uiB.click("adminPasswordButton_NonAdmin");
                ASSERT_NE(uiB.sheet(), nullptr);
                uiB.field("passwordInput")->textField()->type("pw-41");
                named<wm::rillwork::ActionItem>(uiB.sheet(), "sendAction")->trigger();
            },
            afterUiEvents([&] {
                return uiB.toast() == "Password incorrect" && uiB.sheet()->isOpened() &&
                       uiB.field("passwordInput")->root()->property("showRedBorder").toBool();
            }))
        .step(
            "B enters the right one with the keyboard: the sheet closes and his pane shows the administrators",
            [&] {
                uiB.field("passwordInput")->textField()->type("pw-42");
                uiB.field("passwordInput")->textField()->submit();
            },
            afterUiEvents([&] {
                return !uiB.sheet()->isOpened() && uiB.shown("groupAdminSettingsContainer") &&
                       !uiB.shown("groupAdminSettingsForNonAdminContainer") &&
                       named<wm::rillwork::Label>(uiB.settings()->page(), "AdminListLabel")->text() ==
                           "Administrators (2)";
            }))
        .step(
            "both open the administrator list: two rows each",
            [&] {
                uiA.click("adminListButton");
                uiB.click("adminListButton");
            },
            afterUiEvents([&] { return uiA.adminRows() == 2 && uiB.adminRows() == 2; }))
        .step(
            "A deletes B from her list: B's list closes with \"You are no longer an administrator\"",
            [&] { ASSERT_TRUE(uiA.deleteOtherAdmin()); }, afterUiEvents([&] {
                return uiA.adminRows() == 1 && uiB.pane->count() == 1 &&
                       uiB.toast() == "You are no longer an administrator" &&
                       uiB.shown("groupAdminSettingsForNonAdminContainer");
            }));
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
