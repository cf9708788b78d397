// Leaving a group as an administrator: the request sequence for each make-up of the group, the
// choice taken only once the member list is there, and the picker of new administrators.
#include "groups/GroupPagesSupport.h"
#include "pavui/groups/ConfirmGroupDeleteDialog.h"
#include "pavui/groups/GroupContactPickerLayer.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using namespace wm::rillwork;
using pavtest::groupOne;

const QStringList st_kinds{"groupDelete", "groupLeave", "groupMemberAdminAdd"};

struct Case {
    const char* what;
    QStringList members;
    // Rows chosen in the picker, in order; "close" leaves it without a choice.
    QStringList picks;
    QStringList sent;
    // The emitted outcome, "" for none.
    QString outcome;
    int pickerRows;
};

class ConfirmGroupDeleteDialogTest : public pavtest::GroupPagesFixture {
protected:
    template <class T>
    T* child(QObject* root, const char* name) {
        return root->findChild<T*>(QLatin1String(name));
    }
};

TEST_F(ConfirmGroupDeleteDialogTest, EachMakeUpOfTheGroupSendsItsRequests) {
    const Case cases[] = {
        {"the only member", {"ME*"}, {}, {"groupDelete"}, "true", -1},
        {"sole administrator with one other", {"ME*", "B"}, {}, {"groupMemberAdminAdd B", "groupLeave"}, "false", -1},
        {"sole administrator with three others",
         {"ME*", "B", "C", "D"},
         {"2", "0"},
         {"groupMemberAdminAdd B", "groupMemberAdminAdd D", "groupLeave"},
         "false",
         3},
        {"two administrators", {"ME*", "B*", "C"}, {}, {"groupLeave"}, "false", -1},
        {"picker closed without a choice", {"ME*", "B", "C", "D"}, {"close"}, {}, "", 3},
        {"picker done with nothing", {"ME*", "B", "C"}, {}, {"groupLeave"}, "false", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listGroups({R"({"uri":"tuqpim://group/1","name":"Hikers","isAdmin":true})"});
        int closings = 0;
        QPointer<ConfirmGroupDeleteDialog> question = new ConfirmGroupDeleteDialog(m_groups, groupOne);
        QObject::connect(question->dialog(), &Dialog::closed, [&] { ++closings; });
        QStringList outcomes;
        QObject::connect(question.data(), &ConfirmGroupDeleteDialog::groupDeleted,
                         [&](bool deleted) { outcomes << (deleted ? "true" : "false"); });
        // Before the members arrived there is no question to answer: it would read one way, then
        // another.
        settle();
        EXPECT_FALSE(question->dialog()->isOpened());
        listMembers(groupOne, c.members);
        settle();
        ASSERT_TRUE(question->dialog()->isOpened());
        child<Button>(question->dialog(), "actionButton")->click();
        settle();
        GroupContactPickerLayer* picker = question->contactPicker();
        ASSERT_EQ(picker != nullptr, c.pickerRows >= 0);
        if (picker) {
            auto* list = child<ListView>(picker->sheet(), "contactPickerListView");
            EXPECT_EQ(list->dataModel()->childCount({}), c.pickerRows);
            EXPECT_EQ(picker->sheet()->property("titleText").toString(), "Select New Admin");
            if (c.picks == QStringList{"close"}) {
                picker->close();
            } else {
                for (const QString& row : c.picks) list->select({row.toInt()});
                child<ActionItem>(picker->sheet(), "doneAction")->trigger();
            }
            settle();
        }
        EXPECT_EQ(requests(st_kinds), c.sent);
        EXPECT_EQ(outcomes, c.outcome.isEmpty() ? QStringList() : QStringList{c.outcome});
        EXPECT_EQ(closings, 1);
        delete question.data();
        listGroups({});
        settle();
    }
}

TEST_F(ConfirmGroupDeleteDialogTest, TheOnlyMemberIsOfferedTheDeleteAndOthersTheLeave) {
    listGroups({R"({"uri":"tuqpim://group/1","name":"<b>Hikers</b>","isAdmin":true})"});
    ConfirmGroupDeleteDialog question(m_groups, groupOne);
    listMembers(groupOne, {"ME*"});
    settle();
    Dialog* dialog = question.dialog();
    EXPECT_TRUE(dialog->isOpened());
    EXPECT_EQ(child<Label>(dialog, "dialogTitle")->text(), "Leave <b>Hikers</b>");
    EXPECT_EQ(child<Label>(dialog, "dialogTitle")->textFormat(), TextFormat::Plain);
    EXPECT_TRUE(child<Label>(dialog, "lastMemberLabel")->isVisible());
    EXPECT_FALSE(child<Container>(dialog, "deleteGroupOption")->isVisible());
    EXPECT_TRUE(child<ImageToggleButton>(dialog, "deleteCheckBox")->isChecked());
    EXPECT_EQ(dialog->property("actionLabel").toString(), "Delete Group");

    ConfirmGroupDeleteDialog other(m_groups, "tuqpim://group/2");
    listMembers("tuqpim://group/2", {"ME*", "B"});
    settle();
    EXPECT_FALSE(child<Label>(other.dialog(), "lastMemberLabel")->isVisible());
    EXPECT_FALSE(child<ImageToggleButton>(other.dialog(), "deleteCheckBox")->isChecked());
    EXPECT_NE(other.dialog()->property("actionLabel").toString(), "Delete Group");
}

TEST_F(ConfirmGroupDeleteDialogTest, TheDeleteBoxIsDrawnAndItsLabelTogglesItAndTheAction) {
    listGroups({R"({"uri":"tuqpim://group/1","name":"Hikers","isAdmin":true})"});
    ConfirmGroupDeleteDialog question(m_groups, groupOne);
    listMembers(groupOne, {"ME*", "B"});
    settle();
    auto* box = child<ImageToggleButton>(question.dialog(), "deleteCheckBox");
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    const QRect drawn = renderer.rectOf(box);
    EXPECT_GE(drawn.width(), 40);
    EXPECT_GE(drawn.height(), 40);
    EXPECT_EQ(question.dialog()->property("actionLabel").toString(), "Leave Group");
    Label* label = nullptr;
    for (auto* candidate : child<Container>(question.dialog(), "deleteGroupOption")->findChildren<Label*>())
        if (candidate->text() == "Delete the group for everyone") label = candidate;
    ASSERT_NE(label, nullptr);
    auto* tap = label->findChild<TapHandler*>();
    ASSERT_NE(tap, nullptr) << "the label takes taps";
    tap->tap();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(question.dialog()->property("actionLabel").toString(), "Delete Group");
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(question.dialog()->property("actionLabel").toString(), "Leave Group");
}

TEST_F(ConfirmGroupDeleteDialogTest, ACheckedDeleteGoesAtOnceAndCloseAllClosesThePickerFirst) {
    listGroups({R"({"uri":"tuqpim://group/1","name":"Hikers","isAdmin":true})"});
    ConfirmGroupDeleteDialog question(m_groups, groupOne);
    listMembers(groupOne, {"ME*", "B"});
    settle();
    child<ImageToggleButton>(question.dialog(), "deleteCheckBox")->setChecked(true);
    child<Button>(question.dialog(), "actionButton")->click();
    EXPECT_EQ(requests(st_kinds), QStringList{"groupDelete"});
    EXPECT_FALSE(question.dialog()->isOpened());

    ConfirmGroupDeleteDialog leaving(m_groups, groupOne);
    listMembers(groupOne, {"ME*", "B", "C"});
    child<Button>(leaving.dialog(), "actionButton")->click();
    settle();
    ASSERT_NE(leaving.contactPicker(), nullptr);
    QPointer<Sheet> sheet = leaving.contactPicker()->sheet();
    leaving.closeAll();
    settle();
    EXPECT_TRUE(sheet.isNull() || !sheet->isOpened());
    EXPECT_FALSE(leaving.dialog()->isOpened());
    EXPECT_EQ(requests(st_kinds), QStringList());
}

}  // namespace
}  // namespace pavui
