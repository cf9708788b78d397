// The member picker: the selection reported in the order of the list's selection, "done" with nothing
// selected, the titles, and a cancel action that an empty text disables.
#include "groups/GroupPagesSupport.h"
#include "pav/GroupContactManager.h"
#include "pavui/groups/GroupContactPickerLayer.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

using namespace wm::rillwork;

class GroupContactPickerLayerTest : public pavtest::GroupPagesFixture {
protected:
    std::unique_ptr<GroupContactPickerLayer> open(const QString& cancel) {
        std::unique_ptr<GroupContactPickerLayer> picker(new GroupContactPickerLayer(
            {}, "Pick", cancel, "Done!", m_groups->groupContactManager()->memberContacts(pavtest::groupOne)));
        QObject::connect(picker.get(), &GroupContactPickerLayer::contactsSelected,
                         [this](const QStringList& list) { m_events << "selected " + list.join(','); });
        QObject::connect(picker->sheet(), &Sheet::closed, [this] { m_events << "closed"; });
        listMembers(pavtest::groupOne, {"ME*", "B", "C", "D"});
        settle();
        return picker;
    }
    template <class T>
    static T* child(GroupContactPickerLayer& picker, const char* name) {
        return picker.sheet()->findChild<T*>(QLatin1String(name));
    }

    QStringList m_events;
};

TEST_F(GroupContactPickerLayerTest, DoneReportsTheRowsInTheOrderOfTheListsSelection) {
    std::unique_ptr<GroupContactPickerLayer> picker = open("Cancel");
    EXPECT_TRUE(picker->sheet()->isOpened());
    EXPECT_EQ(picker->sheet()->property("titleText").toString(), "Pick");
    EXPECT_EQ(child<ActionItem>(*picker, "doneAction")->title(), "Done!");
    EXPECT_TRUE(child<ActionItem>(*picker, "cancelAction")->isEnabled());
    auto* list = child<ListView>(*picker, "contactPickerListView");
    ASSERT_EQ(list->dataModel()->childCount({}), 4);
    list->select({3});
    list->select({1});
    list->select({2});
    list->select({2}, false);
    child<ActionItem>(*picker, "doneAction")->trigger();
    ASSERT_EQ(list->selectionList(), (QVariantList{QVariantList{1}, QVariantList{3}}));
    EXPECT_EQ(m_events, (QStringList{"selected tuqpim://groupContact/B,tuqpim://groupContact/D", "closed"}));
}

TEST_F(GroupContactPickerLayerTest, TapsPickAndReleaseMembersAndCancelClosesWithoutAChoice) {
    std::unique_ptr<GroupContactPickerLayer> picker = open("Cancel");
    auto* list = child<ListView>(*picker, "contactPickerListView");
    list->tap({2});
    list->tap({1});
    list->tap({2});
    EXPECT_EQ(list->selectionList(), QVariantList{QVariant(QVariantList{1})});
    EXPECT_TRUE(m_events.isEmpty()) << "a tap picks, it does not end the choice";
    child<ActionItem>(*picker, "cancelAction")->trigger();
    EXPECT_FALSE(picker->sheet()->isOpened());
    EXPECT_EQ(m_events, (QStringList{"closed"}));
}

TEST_F(GroupContactPickerLayerTest, DoneWithNothingAndAnEmptyCancelText) {
    std::unique_ptr<GroupContactPickerLayer> picker = open(QString());
    EXPECT_FALSE(child<ActionItem>(*picker, "cancelAction")->isEnabled());
    child<ActionItem>(*picker, "doneAction")->trigger();
    EXPECT_EQ(m_events, (QStringList{"selected ", "closed"}));
    EXPECT_FALSE(picker->sheet()->isOpened());
}

// With no member to offer the sheet says so, in the opener's words when it gave some.
TEST_F(GroupContactPickerLayerTest, NoMemberToOfferIsSaid) {
    std::unique_ptr<GroupContactPickerLayer> picker(new GroupContactPickerLayer(
        {}, "Pick", "Cancel", "Done", m_groups->groupContactManager()->memberContacts(pavtest::groupOne)));
    listMembers(pavtest::groupOne, {});
    settle();
    auto* empty = child<Label>(*picker, "emptyLabel");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "No members to choose from.");
    picker->setEmptyText("Every member is an administrator already.");
    EXPECT_EQ(empty->text(), "Every member is an administrator already.");
    listMembers(pavtest::groupOne, {"B"});
    settle();
    EXPECT_FALSE(empty->isVisible());
}

}  // namespace
}  // namespace pavui
