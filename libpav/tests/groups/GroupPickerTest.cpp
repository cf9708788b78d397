// Inviting a contact into groups: only the groups the user may invite into and the contact is not
// in, in the locale's name order; full groups disabled and never reported, also when they fill up
// after their selection; the title and the invite action following the selection; no limit known
// refuses nothing; a list left empty says why.
#include "groups/GroupPagesSupport.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/groups/GroupPicker.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using namespace wm::rillwork;

class GroupPickerTest : public pavtest::GroupPagesFixture {
protected:
    GroupPickerTest() {
        listGroups({R"({"uri":"tuqpim://group/1","name":"b","isAdmin":true})",
                    R"({"uri":"tuqpim://group/2","name":"a","isAdmin":false,"allowNonAdminToInvite":true})",
                    R"({"uri":"tuqpim://group/3","name":"C","isAdmin":true})",
                    R"({"uri":"tuqpim://group/4","name":"closed","isAdmin":false,"allowNonAdminToInvite":false})",
                    R"({"uri":"tuqpim://group/5","name":"joined","isAdmin":true})"});
    }
    GroupPicker* open() {
        m_picker = new GroupPicker(m_groups, QSharedPointer<UILayoutManager>(new UILayoutManager),
                                   QSharedPointer<UIStyleManager>(new UIStyleManager), "2a3b4c5d", nullptr);
        QObject::connect(m_picker.data(), &GroupPicker::groupsSelected,
                         [this](const QStringList& uris) { m_chosen << uris.join(','); });
        m_sheet = m_picker->sheet();
        for (const char* uri : {"1", "2", "3", "4"}) listMembers(QString("tuqpim://group/") + uri, {"ME*", "X"});
        listMembers("tuqpim://group/5", {"ME*", "2A3B4C5D"});
        settle();
        return m_picker;
    }
    void limit(int members) {
        m_pipe.deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"maxGroupMembersPerGroup",)"
                               R"("value":{"memberCount":%1}}]}})")
                           .arg(members));
        settle();
    }
    ListView* list() { return m_sheet->findChild<ListView*>("all"); }
    QStringList rows() {
        QStringList out;
        for (VisualNode* row : list()->rows())
            out << QString("%1: %2%3")
                       .arg(row->findChild<Label*>("name")->text(), row->findChild<Label*>("description")->text(),
                            qobject_cast<Control*>(row)->isEnabled() ? "" : " (disabled)");
        return out;
    }
    TitleBar* titleBar() { return m_sheet->findChild<TitleBar*>("titleBar"); }
    // What the sheet says instead of its rows; empty when it says nothing.
    QString saysNoGroup() {
        const auto* label = m_sheet->findChild<Label*>("noGroupLabel");
        return label && label->isVisible() ? label->text() : QString();
    }

    QPointer<GroupPicker> m_picker;
    QPointer<Sheet> m_sheet;
    QStringList m_chosen;
};

TEST_F(GroupPickerTest, OnlyInvitableGroupsWithoutTheContactInTheLocalesNameOrder) {
    open();
    EXPECT_EQ(rows(), (QStringList{"a: 2 Member(s)", "b: 2 Member(s)", "C: 2 Member(s)"}));
    EXPECT_EQ(saysNoGroup(), "");
    listMembers("tuqpim://group/5", {"ME*"});
    settle();
    EXPECT_EQ(rows().size(), 4) << "the contact left a group";
    m_sheet->close();
}

TEST_F(GroupPickerTest, FullGroupsAreDisabledAndTheSelectionCountsOnlyGroupsWithRoom) {
    open();
    listMembers("tuqpim://group/3", {"ME*", "X", "Y"});
    limit(3);
    EXPECT_EQ(rows(),
              (QStringList{"a: 2 Member(s)", "b: 2 Member(s)", "C: 3 Members (This group is full) (disabled)"}));
    EXPECT_FALSE(titleBar()->acceptAction()->isEnabled());
    list()->select({2});
    EXPECT_EQ(titleBar()->title(), "Select Groups") << "a full group changes nothing";
    list()->select({2}, false);
    list()->select({0});
    list()->select({1});
    EXPECT_EQ(titleBar()->title(), "+2 Groups");
    EXPECT_TRUE(titleBar()->acceptAction()->isEnabled());
    list()->select({0}, false);
    list()->select({1}, false);
    EXPECT_EQ(titleBar()->title(), "Select Groups");
    EXPECT_FALSE(titleBar()->acceptAction()->isEnabled());
    list()->select({1});
    list()->select({0});
    // b fills up after its selection.
    listMembers("tuqpim://group/1", {"ME*", "X", "Z"});
    settle();
    titleBar()->acceptAction()->trigger();
    EXPECT_EQ(m_chosen, QStringList{"tuqpim://group/2"});
    settle();
    EXPECT_TRUE(m_sheet.isNull());
    EXPECT_TRUE(m_picker.isNull());
}

TEST_F(GroupPickerTest, AContactInEveryGroupItCanJoinIsToldSoUntilOneHasRoomForIt) {
    open();
    for (const char* uri : {"1", "2", "3"}) listMembers(QString("tuqpim://group/") + uri, {"ME*", "2A3B4C5D"});
    settle();
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(saysNoGroup(),
              "No group to invite to. This contact is already a member of every group you can invite into.");
    listMembers("tuqpim://group/2", {"ME*"});
    settle();
    EXPECT_EQ(rows(), QStringList{"a: 1 Member(s)"});
    EXPECT_EQ(saysNoGroup(), "");
    m_sheet->close();
}

TEST_F(GroupPickerTest, ALimitNotReportedRefusesNothing) {
    open();
    listMembers("tuqpim://group/3", {"ME*", "X", "Y", "Z"});
    settle();
    EXPECT_EQ(rows().last(), "C: 4 Member(s)");
    list()->select({2});
    titleBar()->acceptAction()->trigger();
    EXPECT_EQ(m_chosen, QStringList{"tuqpim://group/3"});
}

}  // namespace
}  // namespace pavui
