// The grouped items of a shared list on whole phones (messaging core and groups service each):
// Alice adds an item to a list she shares with Bob, and Bob's items grouped by category show it
// under its header; items Alice assigns to Bob and to herself are named and filtered on Bob's
// phone by what his services know.
#include "GroupListsUi.h"
#include "GroupPhonesTest.h"
#include "GroupsUi.h"
#include "QtSteps.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/AllServices.h"
#include "pavui/groups/groupListItemsModel.h"
#include "platform/rillwork/DataModel.h"
#include "platform/system/LocaleHandler.h"
#include "testing/LoopRunner.h"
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

using Ui = test::GroupsUi;

pavui::GroupListItemFacts facts() {
    pavui::GroupListItemFacts f;
    f.selfPin = [] { return QStringLiteral("0B0B0C92"); };
    f.selfName = [] { return QStringLiteral("Bob"); };
    f.contactName = [](const QString&) { return QString(); };
    f.now = [] { return QDateTime::currentDateTime(); };
    return f;
}

class GroupListItemsProcessTest : public test::GroupPhonesTest {
protected:
    GroupListItemsProcessTest() : GroupPhonesTest("0a0b0c91", "0b0b0c92", 61) {}

    // A starts a shared list in the group: done when A lists it.
    static void startList(pav::testing::Script& script, Ui& uiA, GroupListsManager::ListView::Handle& listsA,
                          QString& listUri) {
        auto started = std::make_shared<QStringList>();
        script.step(
            "A starts a list",
            [&uiA, started] {
                uiA.groups->groupListsManager()->startNewList(group, "k1", "Shopping",
                                                              [started](const QStringList& keys) { *started << keys; });
            },
            afterUiEvents([&listsA, &listUri, started] {
                if (started->size() != 1) return false;
                listUri = started->at(0);
                return listsA->size() == 1;
            }));
    }
};

TEST_F(GroupListItemsProcessTest, AnItemAddedByOneShowsUnderItsHeaderOnTheOther) {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    Ui uiA;
    Ui uiB;
    GroupListsManager::ListView::Handle listsA;
    GroupContactManager::MemberList::Handle membersB;
    GroupListsManager::ItemList::Handle itemsB;
    std::unique_ptr<wm::rillwork::DataModel> modelB;
    QString listUri;
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    script.step(
        "both UIs connect; A takes the group's lists, B sees both members",
        [&] {
            uiA.connect(a);
            uiB.connect(b);
            listsA = uiA.groups->groupListsManager()->groupLists(group);
            membersB = uiB.groups->groupContactManager()->groupMembers(group);
        },
        afterUiEvents([&] {
            return uiA.connected() && uiB.connected() && !listsA->live().isLoading() && !membersB->isLoading() &&
                   membersB->size() == 2;
        }));
    startList(script, uiA, listsA, listUri);
    script.step(
        "B groups the list's items by category; A adds an item; B's chain shows it under its category",
        [&] {
            itemsB = uiB.groups->groupListsManager()->listItems(listUri);
            modelB.reset(pavui::groupListItemsModel(iface::ObservableList<GroupListItem>(itemsB.data()), "CATEGORY",
                                                    pavui::AllItems, facts(), pavui::LocaleManager::Handle()));
            EXPECT_EQ(test::shownSections(modelB.get()), "");
            GroupListItem milk;
            milk.editFields().itemName = "Milk";
            milk.editFields().status = "Pending";
            milk.editFields().priority = "Normal";
            milk.editFields().category = "Dairy";
            uiA.groups->groupListsManager()->createListItem(milk, listUri);
        },
        afterUiEvents([&] { return !itemsB->isLoading() && test::shownSections(modelB.get()) == "Dairy: Milk"; }));
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones);
    modelB.reset();
    itemsB.reset();
    membersB.reset();
    listsA.reset();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

TEST_F(GroupListItemsProcessTest, AssigneesAreNamedByTheServicesOfThePhone) {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    Ui uiA;
    QSharedPointer<pavui::AllServices> servicesB;
    GroupListsManager::ListView::Handle listsA;
    GroupContactManager::MemberList::Handle membersB;
    GroupListsManager::ItemList::Handle itemsB;
    std::unique_ptr<wm::rillwork::DataModel> byAssignee;
    std::unique_ptr<wm::rillwork::DataModel> mine;
    QString listUri;
    QSharedPointer<iface::ObservableMonitor> watch;
    QStringList seen;
    const QString alice = QString::fromStdString(memberUri(a));
    const QString bob = QString::fromStdString(memberUri(b));
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    script.step("B's core learns its PIN with its identity account",
                [&] { ASSERT_TRUE(b.ui(Service::Core).request(wmidCredentials(b.pin()))); });
    setUpPhones(script, m_server, m_phones);
    makeContacts(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    script
        .step(
            "A's UI connects; B's services start",
            [&] {
                uiA.connect(a);
                b.useZeld();
                servicesB = pavui::AllServices::create();
                servicesB->groupManager();
                listsA = uiA.groups->groupListsManager()->groupLists(group);
            },
            afterUiEvents([&] {
                return uiA.connected() && !listsA->live().isLoading() &&
                       servicesB->pavServices()->pavPipe()->connected()->get() &&
                       servicesB->pavServices()->tuqPipe()->connected()->get();
            }))
        .step(
            "B's services know its PIN, its name and Alice as a member",
            [&] {
                membersB = servicesB->groupManager()->groupContactManager()->groupMembers(group);
                // Looked up as a page would, under a monitor that holds what it read.
                watch = iface::ObservableMonitor::createShared(
                    [&] {
                        const auto globals = servicesB->pavServices()->globalsManager();
                        const GroupContact contact =
                            servicesB->groupManager()->groupContactManager()->groupContact(alice);
                        seen = QStringList{globals->localPin(), globals->profile().name(), contact.uri(),
                                           contact.displayName()};
                    },
                    QString(), true);
            },
            afterUiEvents([&] {
                return seen.size() == 4 && !seen.contains(QString()) && !membersB->isLoading() && membersB->size() == 2;
            }));
    startList(script, uiA, listsA, listUri);
    script.step(
        "A adds an item for Bob, one for herself and one for nobody; B's chains name and filter them",
        [&] {
            itemsB = servicesB->groupManager()->groupListsManager()->listItems(listUri);
            const iface::ObservableList<GroupListItem> items(itemsB.data());
            const pavui::GroupListItemFacts facts = pavui::groupListItemFacts(servicesB);
            byAssignee.reset(
                pavui::groupListItemsModel(items, "ASSIGNTO", pavui::AllItems, facts, pavui::LocaleManager::Handle()));
            mine.reset(pavui::groupListItemsModel(items, "DUEDATE", pavui::ItemsAssignedToMe, facts,
                                                  pavui::LocaleManager::Handle()));
            const struct {
                const char* name;
                QString assignee;
            } rows[] = {{"Bread", bob}, {"Eggs", alice}, {"Salt", QString()}};
            for (const auto& row : rows) {
                GroupListItem item;
                item.editFields().itemName = row.name;
                item.editFields().status = "Pending";
                item.editFields().priority = "Normal";
                item.editFields().assignedToContactUri = row.assignee;
                uiA.groups->groupListsManager()->createListItem(item, listUri);
            }
        },
        afterUiEvents([&] {
            return !itemsB->isLoading() && itemsB->size() == 3 &&
                   test::shownSections(byAssignee.get()) == "Alice: Eggs | Bob: Bread | Not Assigned: Salt" &&
                   test::shownSections(mine.get()) == "HeaderNoDueDate: Bread";
        }));
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nB sees " << seen.join(", ").toStdString() << "; by assignee "
                      << (byAssignee ? test::shownSections(byAssignee.get()).toStdString() : std::string()) << "\n"
                      << logTails(m_phones);
    watch.reset();
    mine.reset();
    byAssignee.reset();
    itemsB.reset();
    membersB.reset();
    listsA.reset();
    servicesB.reset();
    uiA.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
