// The UI's group data managers on whole phones (messaging core and groups service each), Alice and
// Bob in one group: a picture shared through the picture cloud reaches Bob's album and Bob's
// comment reaches Alice's; a list Alice starts and changes item by item is followed by Bob's items;
// Bob's members show Alice as administrator; an appointment of the phone's calendar shows among
// Alice's upcoming events.
#include "GroupPhonesTest.h"
#include "GroupsUi.h"
#include "QtSteps.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/PPSManager.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <functional>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString group = "tuqpim://group/1";

using Ui = test::GroupsUi;

class LiveGroupDataProcessTest : public test::GroupCloudPhonesTest {
protected:
    LiveGroupDataProcessTest() : GroupCloudPhonesTest("0a0b0c71", "0b0b0c72", 41) {}
};

TEST_F(LiveGroupDataProcessTest, PicturesListsMembersAndEventsFollowTheService) {
    Ui uiA;
    Ui uiB;
    GroupManager::GroupList::Handle groupsA;
    GroupPicturesManager::PictureView::Handle albumB;
    GroupPicturesManager::CommentList::Handle commentsA;
    GroupListsManager::ListView::Handle listsA;
    GroupListsManager::ItemList::Handle itemsB;
    GroupContactManager::MemberList::Handle membersB;
    GroupEventsManager::EventList::Handle eventsA;
    std::unique_ptr<UiClient> calendar;
    QStringList shares;
    QStringList started;
    QString pictureUri;
    QString listUri;
    GroupListItem item;
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    // The changes each UI's collections hear for an item of B's list.
    const auto itemChange = [&](const char* what, std::function<void(GroupListItem&)> change,
                                std::function<bool(const GroupListItem&)> seen, std::function<void()> send = nullptr) {
        script.step(
            what,
            [&, change, send] {
                if (send) return send();
                GroupListItem changed = item;
                change(changed);
                uiA.groups->groupListsManager()->editListItem(changed, listUri);
            },
            afterUiEvents([&, seen] {
                if (itemsB->size() != 1 || !seen(itemsB->at(0))) return false;
                item = itemsB->at(0);
                return true;
            }));
    };
    script
        .step(
            "both UIs connect and take the group's album, lists, members and events",
            [&] {
                uiA.connect(a);
                uiB.connect(b);
                QObject::connect(
                    uiA.groups->groupPicturesManager().data(), &GroupPicturesManager::groupPictureShareResponse,
                    [&](const QString& cookie, const QString& status) { shares << cookie + " " + status; });
                groupsA = uiA.groups->groups();
                albumB = uiB.groups->groupPicturesManager()->pictures(group);
                listsA = uiA.groups->groupListsManager()->groupLists(group);
                membersB = uiB.groups->groupContactManager()->groupMembers(group);
                eventsA = uiA.groups->groupEventsManager()->events(group);
            },
            afterUiEvents([&] {
                return uiA.connected() && uiB.connected() && !groupsA->isLoading() && !albumB->live().isLoading() &&
                       !listsA->live().isLoading() && !membersB->isLoading() && !eventsA->isLoading();
            }))
        .step("B's members show A as administrator and B as member",
              [&] {
                  const QSharedPointer<GroupContactManager> contacts = uiB.groups->groupContactManager();
                  const QString alice = QString::fromStdString(memberUri(a));
                  const QString bob = QString::fromStdString(memberUri(b));
                  EXPECT_TRUE(contacts->isAdmin(alice, group));
                  EXPECT_TRUE(contacts->isMember(bob, group));
                  EXPECT_FALSE(contacts->isAdmin(bob, group));
                  EXPECT_EQ(membersB->size(), 2);
              })
        .step(
            "A shares a picture through the cloud",
            [&] {
                const std::string source = a.home() + "/data/sunset.jpg";
                pav::testing::writeWhole(
                    source, pav::testing::encodePicture(pav::testing::makePicture(1200, 900, true), "jpeg", 90));
                uiA.groups->groupPicturesManager()->sharePictureWithGroup("", QString::fromStdString(source), "Sunset",
                                                                          group, "", "", "p1");
            },
            afterUiEvents([&] {
                return shares == QStringList{"p1 Succeeded"} && albumB->size() == 1 &&
                       albumB->at(0).caption() == "Sunset";
            }))
        .step(
            "B comments on it; A's comments show it",
            [&] {
                pictureUri = albumB->at(0).uri();
                EXPECT_EQ(GroupPicturesManager::groupUriFromPictureUri(pictureUri), group);
                commentsA = uiA.groups->groupPicturesManager()->pictureComments(pictureUri);
                uiB.groups->groupPicturesManager()->addComment("Nice", pictureUri);
            },
            afterUiEvents([&] {
                return !commentsA->isLoading() && commentsA->size() == 1 && commentsA->at(0).message() == "Nice" &&
                       commentsA->at(0).senderUri() == QString::fromStdString(memberUri(b));
            }))
        .step(
            "A starts a list and hears its URI",
            [&] {
                uiA.groups->groupListsManager()->startNewList(group, "k1", "Shopping",
                                                              [&](const QStringList& keys) { started << keys; });
            },
            afterUiEvents([&] {
                if (started.size() != 1) return false;
                listUri = started.at(0);
                return listsA->size() == 1 && listsA->at(0).name() == "Shopping" &&
                       uiA.groups->groupForList(listUri).uri() == group;
            }))
        .step(
            "B takes the list's items; A adds one",
            [&] {
                itemsB = uiB.groups->groupListsManager()->listItems(listUri);
                GroupListItem milk;
                milk.editFields().itemName = "Milk";
                milk.editFields().status = "Pending";
                milk.editFields().priority = "Normal";
                uiA.groups->groupListsManager()->createListItem(milk, listUri);
            },
            afterUiEvents([&] {
                if (itemsB->isLoading() || itemsB->size() != 1 || itemsB->at(0).itemName() != "Milk") return false;
                item = itemsB->at(0);
                return true;
            }));
    itemChange(
        "A renames it", [](GroupListItem& i) { i.editFields().itemName = "Oat milk"; },
        [](const GroupListItem& i) { return i.itemName() == "Oat milk"; });
    itemChange(
        "A completes it",
        [&](GroupListItem& i) {
            i.editFields().status = "Completed";
            i.editFields().completedByUri = QString::fromStdString(memberUri(a));
        },
        [&](const GroupListItem& i) {
            return i.status() == "Completed" && i.completedByUri() == QString::fromStdString(memberUri(a)) &&
                   i.itemName() == "Oat milk";
        });
    itemChange(
        "A deletes it", nullptr, [](const GroupListItem& i) { return i.isDeleted(); },
        [&] { uiA.groups->groupListsManager()->deleteListItem(item.itemId(), false, listUri); });
    itemChange(
        "A restores it", nullptr, [](const GroupListItem& i) { return !i.isDeleted() && i.itemName() == "Oat milk"; },
        [&] { uiA.groups->groupListsManager()->restoreListItem(item.itemId(), listUri); });
    script.step(
        "the phone's calendar adds an appointment; A's upcoming events show it",
        [&] {
            calendar = a.newClient(Service::Groups);
            addAppointment(*calendar, "Standup");
        },
        afterUiEvents([&] {
            if (eventsA->size() != 1) return false;
            const GroupEvent event = uiA.groups->groupEventsManager()->event(group, eventsA->at(0).uri());
            return event.subject() == "Standup" && event.start() == 4102480800;
        }));
    const std::string stuck = script.run(m_loop, 300000);
    if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones);
    eventsA.reset();
    membersB.reset();
    itemsB.reset();
    listsA.reset();
    commentsA.reset();
    albumB.reset();
    groupsA.reset();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
