// A group's profile pane on two whole phones (messaging core and groups service each): Alice, the
// administrator, edits the description in her pane and Bob's pane shows it as text.
#include "GroupListsUi.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/ObservableMonitor.h"
#include "libpav/tests/AssetDir.h"
#include "pav/Group.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/SmartTextField.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupProfilePane.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;
using test::childNamed;

const QString group = "tuqpim://group/1";

// One phone's profile pane of the group.
struct ProfilePhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        // Held as the groups tab holds them.
        groups = services->groupManager()->groups();
        const auto globals = services->groupManager()->groupGlobalsManager();
        watch = iface::ObservableMonitor::createShared([this, globals] { self = globals->selfUri(); }, QString(), true);
    }
    bool ready() const {
        return membersReady() && !self.isEmpty() && !services->groupManager()->group(group).uri().isEmpty();
    }
    std::string state() const {
        if (!services) return "not started";
        return QString("members %1 self '%2' group '%3'")
            .arg(members->size())
            .arg(self, services->groupManager()->group(group).name())
            .toStdString();
    }
    void reset() {
        groups.reset();
        GroupPagesPhone::reset();
    }
    void open() {
        auto callbacks = QSharedPointer<pavui::GroupProfilePaneCallbacks>::create();
        callbacks->createGroupBanner = [this](pavui::SpNavigationContext navigation, QString uri) {
            return new pavui::ProfileBannerForGroup(services, uri, navigation, activity, {});
        };
        callbacks->conversationPage = pavui::ConversationPane::opener(pavui::OpenProfileCallback());
        pane = new pavui::GroupProfilePane(pavui::PageContext{navigation, activity, services}, group, callbacks);
        navigation->push(pane, true);
    }
    QString description() const {
        auto* label = pane ? childNamed<wm::rillwork::Label>(pane->page(), "descLabel") : nullptr;
        return label ? label->text() : QString("<none>");
    }
    pavui::SmartTextField* field() const {
        return pane ? childNamed<pavui::SmartTextField>(pane->page(), "groupDescriptionTextArea") : nullptr;
    }

    QPointer<pavui::GroupProfilePane> pane;
    GroupManager::GroupList::Handle groups;
    QString self;
};

class GroupProfilePaneProcessTest : public test::GroupPhonesTest {
protected:
    GroupProfilePaneProcessTest() : GroupPhonesTest("0a8a2e01", "0b8a2e02", 811) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupProfilePaneProcessTest, TheAdministratorsDescriptionReachesTheMembersPane) {
    test::useEnglishPages();
    ProfilePhone uiA;
    ProfilePhone uiB;
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' services start and know the group, both members and their own URI", uiA,
                         a, uiB, b)
        .step(
            "both open the group's profile: A may edit the description, B sees none",
            [&] {
                uiA.open();
                uiB.open();
            },
            afterUiEvents([&] {
                return uiA.field() && uiA.field()->isVisible() && uiB.field() && !uiB.field()->isVisible() &&
                       uiB.description() == "No Description";
            }))
        .step(
            "A writes a description and submits it: B's pane shows it as text",
            [&] {
                uiA.field()->textField()->type("Walks <b>& talks</b>");
                uiA.field()->textField()->submit();
            },
            afterUiEvents([&] {
                return uiB.description() == "Walks <b>& talks</b>" &&
                       uiA.services->groupManager()->group(group).description() == "Walks <b>& talks</b>";
            }));
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nB shows '" << uiB.description().toStdString()
                      << "'\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
