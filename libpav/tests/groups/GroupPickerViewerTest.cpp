// The page that picks one group: every group in the locale's name order, a group added while open
// at its place, a tap reporting the row's group, and Cancel relayed.
#include "groups/GroupPagesSupport.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/groups/GroupPickerViewer.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <memory>

namespace pavui {
namespace {

using namespace wm::rillwork;

class GroupPickerViewerTest : public pavtest::GroupPagesFixture {
protected:
    std::unique_ptr<GroupPickerViewer> open() {
        std::unique_ptr<GroupPickerViewer> viewer(
            new GroupPickerViewer(m_groups, QSharedPointer<UILayoutManager>(new UILayoutManager),
                                  QSharedPointer<UIStyleManager>(new UIStyleManager), {}, {}));
        QObject::connect(viewer.get(), &GroupPickerViewer::groupSelected,
                         [this](const pav::Group& group) { m_events << "selected " + group.uri(); });
        QObject::connect(viewer.get(), &GroupPickerViewer::onCanceled, [this] { m_events << "cancel"; });
        return viewer;
    }
    static ListView* list(GroupPickerViewer& viewer) { return qobject_cast<ListView*>(viewer.page()->content()); }
    // The names the rows show, top first.
    static QStringList names(GroupPickerViewer& viewer) {
        QStringList out;
        for (VisualNode* row : list(viewer)->rows()) out << row->findChild<Label*>("name")->text();
        return out;
    }

    QStringList m_events;
};

TEST_F(GroupPickerViewerTest, GroupsShowInNameOrderAndANewOneTakesItsPlace) {
    std::unique_ptr<GroupPickerViewer> viewer = open();
    EXPECT_EQ(viewer->page()->titleBar()->title(), "Select PAV Group");
    listGroups({R"({"uri":"tuqpim://group/1","name":"b","description":"<i>B</i>"})",
                R"({"uri":"tuqpim://group/2","name":"a"})", R"({"uri":"tuqpim://group/3","name":"C"})"});
    settle();
    EXPECT_EQ(names(*viewer), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(list(*viewer)->rowAt({1})->findChild<Label*>("description")->text(), "<i>B</i>");
    m_pipe.deliver(R"({"listAdd":{"type":"group","elements":[{"uri":"tuqpim://group/4","name":"B2"}]}})");
    settle();
    EXPECT_EQ(names(*viewer), (QStringList{"a", "b", "B2", "C"}));
    list(*viewer)->trigger({1});
    list(*viewer)->trigger({});
    list(*viewer)->trigger({9});
    viewer->page()->titleBar()->dismissAction()->trigger();
    EXPECT_EQ(m_events, (QStringList{"selected tuqpim://group/1", "cancel"}));
}

TEST_F(GroupPickerViewerTest, NoGroupsShowAnEmptyListAndCancelStillWorks) {
    std::unique_ptr<GroupPickerViewer> viewer = open();
    listGroups({});
    settle();
    EXPECT_EQ(list(*viewer)->rows().size(), 0);
    viewer->page()->titleBar()->dismissAction()->trigger();
    EXPECT_EQ(m_events, QStringList{"cancel"});
}

}  // namespace
}  // namespace pavui
