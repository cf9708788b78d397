// A group's banner on a whole phone (messaging core and groups service), a second phone to join:
// the description and picture follow a change made through the groups service, the name stays,
// the member count follows the member list, and typing names stand in for the description.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/Group.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString group = "tuqpim://group/1";

class GroupBannerProcessTest : public test::GroupPhonesTest {
protected:
    GroupBannerProcessTest() : GroupPhonesTest("0a0b0c95", "0b0b0c96", 75) {}

    QString text(const char* name) const {
        const auto* label = m_banner ? m_banner->findChild<wm::rillwork::Label*>(name) : nullptr;
        return label ? label->text() : QString("<none>");
    }
    bool descriptionShown() const {
        const auto* label = m_banner ? m_banner->findChild<wm::rillwork::Label*>("description") : nullptr;
        return label && label->isVisible();
    }
    QString picture() const {
        const auto* view = m_banner ? m_banner->findChild<wm::rillwork::ImageView*>("avatar") : nullptr;
        return view ? view->image().source().toString() : QString("<none>");
    }
    // What the banner shows, for a stuck story's message.
    std::string shown() const {
        return QString("name '%1' description '%2' (%3) members '%4' picture '%5'")
            .arg(text("groupName"), text("description"))
            .arg(descriptionShown() ? "shown" : "hidden")
            .arg(text("numberOfMembers"), picture())
            .toStdString();
    }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<pavui::AllServices> m_services;
    std::unique_ptr<pavui::ProfileBannerForGroup> m_banner;
};

TEST_F(GroupBannerProcessTest, BannerFollowsTheGroupItsMembersAndTypers) {
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    script
        .step(
            "A's banner of the group shows its name, no description and one member",
            [&] {
                a.useZeld();
                m_services = pavui::AllServices::create();
                m_banner = std::make_unique<pavui::ProfileBannerForGroup>(
                    m_services, group, pavui::SpNavigationContext(),
                    pavui::SpActivityContext(new pavui::ActivityContext), pavui::ProfileBannerForGroup::TapCallback());
            },
            afterUiEvents([&] {
                return text("groupName") == "Team" &&
                       text("numberOfMembers") == pavui::ProfileBannerForGroup::membersText(1) && !descriptionShown();
            }))
        .step(
            "A's UI changes the group's description and icon through the service",
            [&] {
                Group changed = m_services->groupManager()->group(group);
                changed.setDescription("Plans for the summer").setIcon("7");
                m_services->groupManager()->updateGroup(changed);
            },
            afterUiEvents([&] {
                return text("description") == "Plans for the summer" && descriptionShown() &&
                       picture() == "asset:///images/GroupsIcons/07.png";
            }))
        .step(
            "typing names replace the description, even across a change of it",
            [&] {
                EXPECT_EQ(text("groupName"), "Team");
                m_banner->setTypingUsers({"Bob", "Carol"});
                EXPECT_EQ(text("description"), "Typing: Bob, Carol");
                groupsUi(a).request(descriptionChange(group.toStdString(), "Plans for the winter"));
            },
            afterUiEvents(
                [&] { return m_services->groupManager()->group(group).description() == "Plans for the winter"; }))
        .step(
            "no typers: the changed description is back",
            [&] {
                EXPECT_EQ(text("description"), "Typing: Bob, Carol");
                m_banner->setTypingUsers({});
            },
            afterUiEvents([&] { return text("description") == "Plans for the winter" && descriptionShown(); }));
    inviteByPin(script, a, b, group.toStdString(), "Alice", "i1");
    script.step(
        "B joined: the banner counts two members", [] {}, afterUiEvents([&] {
            return text("numberOfMembers") == pavui::ProfileBannerForGroup::membersText(2) &&
                   text("groupName") == "Team";
        }));
    const std::string stuck = script.run(m_loop, 180000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nthe banner shows " << shown() << "\n" << logTails(m_phones);
    m_banner.reset();
    m_services.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
