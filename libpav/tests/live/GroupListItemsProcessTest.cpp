// The grouped items of a shared list on whole phones (messaging core and groups service each):
// Alice adds an item to a list she shares with Bob, and Bob's items grouped by category show it
// under its header.
#include "GroupPhonesTest.h"
#include "GroupsUi.h"
#include "QtSteps.h"
#include "iface/MapUtil.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/PPSManager.h"
#include "pavui/groupListItemViews.h"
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

// "Header: item, item | ..." of a category model.
QString shown(wm::rillwork::DataModel& model) {
    QStringList sections;
    for (int h = 0; h < model.childCount({}); ++h) {
        QStringList names;
        for (int i = 0; i < model.childCount({h}); ++i)
            names << iface::MapUtil::variantTo<GroupListItem>(model.data({h, i})).itemName();
        const auto header = iface::MapUtil::variantTo<GroupListItemHeader>(model.data({h}));
        sections << header.data.toMap().value("comparator").toString() + ": " + names.join(", ");
    }
    return sections.join(" | ");
}

class GroupListItemsProcessTest : public test::GroupPhonesTest {
protected:
    GroupListItemsProcessTest() : GroupPhonesTest("0a0b0c91", "0b0b0c92", 61) {}
};

TEST_F(GroupListItemsProcessTest, AnItemAddedByOneShowsUnderItsHeaderOnTheOther) {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    Ui uiA;
    Ui uiB;
    GroupListsManager::ListView::Handle listsA;
    GroupContactManager::MemberList::Handle membersB;
    GroupListsManager::ItemList::Handle itemsB;
    std::unique_ptr<wm::rillwork::DataModel> modelB;
    QStringList started;
    QString listUri;
    orv::test::Script script;
    wholePhones(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    inviteByPin(script, a, b, group.toStdString(), "Alice", "i1");
    script
        .step(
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
            }))
        .step(
            "A starts a list",
            [&] {
                uiA.groups->groupListsManager()->startNewList(group, "k1", "Shopping",
                                                              [&](const QStringList& keys) { started << keys; });
            },
            afterUiEvents([&] {
                if (started.size() != 1) return false;
                listUri = started.at(0);
                return listsA->size() == 1;
            }))
        .step(
            "B groups the list's items by category; A adds an item; B's chain shows it under its category",
            [&] {
                itemsB = uiB.groups->groupListsManager()->listItems(listUri);
                modelB.reset(pavui::groupListItemsModel(iface::ObservableList<GroupListItem>(itemsB.data()), "CATEGORY",
                                                        pavui::AllItems, facts(), pavui::LocaleManager::Handle()));
                EXPECT_EQ(shown(*modelB), "");
                GroupListItem milk;
                milk.editFields().itemName = "Milk";
                milk.editFields().status = "Pending";
                milk.editFields().priority = "Normal";
                milk.editFields().category = "Dairy";
                uiA.groups->groupListsManager()->createListItem(milk, listUri);
            },
            afterUiEvents([&] { return !itemsB->isLoading() && shown(*modelB) == "Dairy: Milk"; }));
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

}  // namespace
}  // namespace pav
