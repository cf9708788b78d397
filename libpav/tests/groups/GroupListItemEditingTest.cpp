// A shared list's item row, the add list item sheet and its two dialogs over the whole services
// bundle, the groups service played by a scripted PPS daemon: the row's actions by item state and
// the requests they send, the sheet's options, its requests and its Save button, and what the
// dialogs report.
#include "GroupListsSupport.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pav/UserUri.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LocaleManager.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupAddListItemSheet.h"
#include "pavui/groups/GroupListAssignToDialog.h"
#include "pavui/groups/GroupListItemsListItem.h"
#include "pavui/groups/GroupListNewCategoryDialog.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;

using pavtest::groupList;
using pavtest::itemJson;
const QString st_groupUri = pavtest::listsGroupUri;
const QString st_listUri = pavtest::choresUri;

pav::GroupList list(const char* uri, const char* name) { return groupList(uri, name); }

pav::GroupListItem item(const char* id, const char* name, const char* status = "Pending", bool deleted = false) {
    pav::GroupListItem i;
    i.setItemId(id);
    i.setItemName(name);
    i.setStatus(status);
    i.setPriority("Normal");
    i.setIsDeleted(deleted);
    return i;
}

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

QStringList titles(wm::rillwork::ActionSet* set) {
    QStringList out;
    for (int i = 0; set && i < set->count(); ++i) out << set->at(i)->title();
    return out;
}

wm::rillwork::AbstractActionItem* action(wm::rillwork::ActionSet* set, const QString& title) {
    for (int i = 0; set && i < set->count(); ++i)
        if (set->at(i)->title() == title) return set->at(i);
    return nullptr;
}

QStringList optionTexts(wm::rillwork::DropDown* dropDown) {
    QStringList out;
    for (int i = 0; dropDown && i < dropDown->count(); ++i) out << dropDown->at(i)->text();
    return out;
}

class GroupListItemEditingTest : public pavtest::GroupListsFixture {
protected:
    void tearDownUi() override {
        m_view.reset();
        m_sheet.reset();
    }

    // One row of the page's provider bound to the item, its content computed.
    GroupListItemsListItem* row(const pav::GroupListItem& shown) {
        m_view = std::make_unique<wm::rillwork::ListView>();
        m_source = SourceList<pav::GroupListItem>::create({shown});
        m_view->setListItemProvider(new GroupListItemsListItemManager(
            m_services, nullptr, m_activity, nullptr, list("tuqpim://groupList/1", "Chores"), st_groupUri));
        m_view->setDataModel(new pav::DataModelAdapter<pav::GroupListItem>(m_source));
        iface::testing::turnLoop();
        const auto rows = m_view->rows();
        return rows.isEmpty() ? nullptr : dynamic_cast<GroupListItemsListItem*>(rows.first());
    }

    std::unique_ptr<wm::rillwork::ListView> m_view;
    iface::ObservableList<pav::GroupListItem> m_source;
    std::unique_ptr<GroupAddListItemSheet> m_sheet;
};

TEST_F(GroupListItemEditingTest, RowActionsByStateSendTheirRequestsAndShowTheChangeAtOnce) {
    struct Case {
        const char* name;
        pav::GroupListItem item;
        QStringList actions;
        const char* pick;
        const char* request;
        // The shown status and deleted flag right after the action.
        const char* shownStatus;
        bool shownDeleted;
    } const cases[] = {
        {"pending, completed",
         item("7", "milk"),
         {"Mark Complete", "Edit", "Delete Item"},
         "Mark Complete",
         "groupListItemEdit",
         "Completed",
         false},
        {"pending, deleted",
         item("7", "milk"),
         {"Mark Complete", "Edit", "Delete Item"},
         "Delete Item",
         "groupListItemDelete",
         "Pending",
         true},
        {"completed, reopened",
         item("7", "milk", "Completed"),
         {"Mark Incomplete", "Edit", "Delete Item"},
         "Mark Incomplete",
         "groupListItemEdit",
         "Pending",
         false},
        {"deleted, restored",
         item("7", "milk", "Pending", true),
         {"Restore Deleted Item", "Remove Deleted Item"},
         "Restore Deleted Item",
         "groupListItemRestore",
         "Pending",
         false},
        {"deleted, removed",
         item("7", "milk", "Pending", true),
         {"Restore Deleted Item", "Remove Deleted Item"},
         "Remove Deleted Item",
         "groupListItemDelete",
         "Pending",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupListItemsListItem* shown = row(c.item);
        ASSERT_NE(shown, nullptr);
        auto* set = child<wm::rillwork::ActionSet>(shown, "actionSet");
        EXPECT_EQ(titles(set), c.actions);
        EXPECT_EQ(set->title(), "milk");
        EXPECT_FLOAT_EQ(child<wm::rillwork::Container>(shown, "dimmableContainer")->opacity(),
                        c.item.isDeleted() ? 0.3f : 1.0f);
        EXPECT_EQ(child<wm::rillwork::CheckBox>(shown, "completedCheckBox")->isEnabled(), !c.item.isDeleted());
        ASSERT_NE(action(set, c.pick), nullptr);
        action(set, c.pick)->trigger();
        const auto requests = sent();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].first, c.request);
        const QJsonObject body = requests[0].second;
        EXPECT_EQ(body.value("groupListUri").toString(), st_listUri);
        EXPECT_EQ(body.value("itemId").toString(), "7");
        if (QString(c.request) == "groupListItemEdit") {
            EXPECT_EQ(body.value("status").toString(), c.shownStatus);
        }
        if (QString(c.request) == "groupListItemDelete") {
            EXPECT_EQ(body.value("removeDeletedItem").toBool(), QString(c.pick) == "Remove Deleted Item");
        }
        iface::testing::turnLoop();
        auto* check = child<wm::rillwork::CheckBox>(shown, "completedCheckBox");
        EXPECT_EQ(check->isChecked(), QString(c.shownStatus) == "Completed");
        EXPECT_FLOAT_EQ(child<wm::rillwork::Container>(shown, "dimmableContainer")->opacity(),
                        c.shownDeleted ? 0.3f : 1.0f);
        EXPECT_TRUE(sent().isEmpty()) << "the shown change sends nothing more";
    }
}

TEST_F(GroupListItemEditingTest, TheCheckBoxCompletesAsTheLocalUserAndAgreeingStatesSendNothing) {
    GroupListItemsListItem* shown = row(item("7", "milk"));
    ASSERT_NE(shown, nullptr);
    auto* check = child<wm::rillwork::CheckBox>(shown, "completedCheckBox");
    EXPECT_FALSE(check->isChecked());
    check->setChecked(true);
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListItemEdit");
    EXPECT_EQ(requests[0].second.value("status").toString(), "Completed");
    EXPECT_EQ(requests[0].second.value("completedByUri").toString(), ownUri());
    iface::testing::turnLoop();
    EXPECT_EQ(titles(child<wm::rillwork::ActionSet>(shown, "actionSet")).value(0), "Mark Incomplete");

    // The row's own redraw sets the box to the state the item has: nothing is sent.
    GroupListItemsListItem* completed = row(item("8", "eggs", "Completed"));
    ASSERT_NE(completed, nullptr);
    EXPECT_TRUE(child<wm::rillwork::CheckBox>(completed, "completedCheckBox")->isChecked());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(GroupListItemEditingTest, ItemRowTexts) {
    pav::GroupListItem shown = item("7", "two\nlines\tand\rmore");
    shown.setPriority("High");
    shown.setAssignedToString("<b>Bob</b>");
    shown.setIsUpdated(true);
    shown.setDueDate(QDateTime(QDate(2026, 3, 5), QTime(12, 0)).toSecsSinceEpoch());
    GroupListItemsListItem* r = row(shown);
    ASSERT_NE(r, nullptr);
    auto* name = child<wm::rillwork::Label>(r, "itemName");
    EXPECT_EQ(name->text(), "two lines and more");
    EXPECT_EQ(name->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_EQ(name->textStyle()->fontWeight(), wm::rillwork::FontWeight::Bold);
    EXPECT_EQ(child<wm::rillwork::Label>(r, "assignedTo")->text(), "<b>Bob</b>");
    EXPECT_EQ(child<wm::rillwork::Label>(r, "assignedTo")->textFormat(), wm::rillwork::TextFormat::Plain);
    auto* due = child<wm::rillwork::Label>(r, "dueDate");
    EXPECT_TRUE(due->isVisible());
    EXPECT_TRUE(due->text().startsWith("Due: ")) << due->text().toStdString();
    EXPECT_TRUE(due->text().contains("Mar")) << due->text().toStdString();
    EXPECT_TRUE(child<wm::rillwork::Label>(r, "isHighPriority")->isVisible());
    EXPECT_FALSE(child<wm::rillwork::ImageView>(r, "isLowPriority")->isVisible());
    EXPECT_FALSE(child<wm::rillwork::ImageView>(r, "separator")->isVisible()) << "first row";
    EXPECT_EQ(child<wm::rillwork::ActionSet>(r, "actionSet")->title(), "two\nlines\tand\rmore");

    pav::GroupListItem plain = item("8", "eggs");
    plain.setPriority("Low");
    r = row(plain);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(child<wm::rillwork::Label>(r, "dueDate")->isVisible());
    EXPECT_EQ(child<wm::rillwork::Label>(r, "assignedTo")->text(), "Not Assigned");
    EXPECT_EQ(child<wm::rillwork::Label>(r, "itemName")->textStyle()->fontWeight(), wm::rillwork::FontWeight::Normal);
    EXPECT_TRUE(child<wm::rillwork::ImageView>(r, "isLowPriority")->isVisible());
}

TEST_F(GroupListItemEditingTest, AnAssigneeNotLoadedYetShowsItsPin) {
    pav::GroupListItem shown = item("9", "milk");
    shown.setAssignedToContactUri("tuqpim://groupContact/0000000B");
    GroupListItemsListItem* r = row(shown);
    ASSERT_NE(r, nullptr);
    auto* assignee = child<wm::rillwork::Label>(r, "assignedTo");
    EXPECT_EQ(assignee->text(), "0000000B") << "the PIN, never the member's URI";
    deliver(R"({"listAdd":{"type":"groupContact","elements":[)"
            R"({"uri":"tuqpim://groupContact/0000000B","pin":"0000000B","displayName":"Bo"}]}})");
    EXPECT_TRUE(QTest::qWaitFor([&] { return assignee->text() == "Bo"; }, 5000)) << assignee->text().toStdString();
}

TEST_F(GroupListItemEditingTest, EditFromTheRowOpensTheSheetAndItsCloseReleasesIt) {
    listItems({});
    GroupListItemsListItem* shown = row(item("7", "milk"));
    ASSERT_NE(shown, nullptr);
    action(child<wm::rillwork::ActionSet>(shown, "actionSet"), "Edit")->trigger();
    ASSERT_NE(shown->itemSheet(), nullptr);
    wm::rillwork::Sheet* sheet = shown->itemSheet()->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isOpened());
    EXPECT_EQ(child<wm::rillwork::TitleBar>(sheet, "titleBar")->title(), "Item Details");
    sheet->close();
    EXPECT_EQ(shown->itemSheet(), nullptr);
}

TEST_F(GroupListItemEditingTest, CategoryDialogReportsTheTextOrTheCancel) {
    GroupListNewCategoryDialog dialog;
    ASSERT_NE(dialog.dialog(), nullptr);
    EXPECT_TRUE(dialog.dialog()->isOpened());
    auto* field = child<SmartTextField>(dialog.dialog(), "category");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->hintText(), "Enter a category");
    field->textField()->type("Garden");
    EXPECT_EQ(dialog.dialog()->property("rightButtonEnabled"), QVariant(true));
    field->textField()->type("");
    EXPECT_EQ(dialog.dialog()->property("rightButtonEnabled"), QVariant(false));

    QSignalSpy added(&dialog, &GroupListNewCategoryDialog::categoryAdded);
    QSignalSpy cancelled(&dialog, &GroupListNewCategoryDialog::cancelled);
    child<wm::rillwork::Button>(dialog.dialog(), "cancelButton")->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(added.count(), 0);

    GroupListNewCategoryDialog second;
    child<SmartTextField>(second.dialog(), "category")->textField()->type(" Garden ");
    QSignalSpy secondAdded(&second, &GroupListNewCategoryDialog::categoryAdded);
    child<wm::rillwork::Button>(second.dialog(), "actionButton")->click();
    ASSERT_EQ(secondAdded.count(), 1);
    EXPECT_EQ(secondAdded[0][0].toString(), " Garden ") << "passed on unchanged";
    EXPECT_FALSE(second.dialog()->isOpened());
}

TEST_F(GroupListItemEditingTest, AssignToDialogTakesAnyName) {
    GroupListAssignToDialog dialog;
    ASSERT_NE(dialog.dialog(), nullptr);
    EXPECT_TRUE(dialog.dialog()->isOpened());
    QSignalSpy added(&dialog, &GroupListAssignToDialog::nameAdded);
    auto* field = child<wm::rillwork::TextField>(dialog.dialog(), "assignTo");
    auto* ok = child<wm::rillwork::Button>(dialog.dialog(), "actionButton");
    EXPECT_EQ(field->hintText(), "Name of the person");
    // OK waits for a name; blanks are none.
    EXPECT_FALSE(ok->isEnabled());
    field->type("   ");
    EXPECT_FALSE(ok->isEnabled());
    field->setText("");
    field->type("Aunt May ");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].toString(), "Aunt May ");
    EXPECT_FALSE(dialog.dialog()->isOpened());
}

// A name typed for the assignee is a person's name: it stops where the core stops keeping one.
TEST_F(GroupListItemEditingTest, AssignToDialogTakesANameUpToADisplayNamesLength) {
    GroupListAssignToDialog dialog;
    auto* field = child<wm::rillwork::TextField>(dialog.dialog(), "assignTo");
    ASSERT_NE(field, nullptr);
    field->requestFocus();
    const int toasts = wm::system::SystemToast::shownToasts().size();
    field->type(QString("Aunt May of the Harbour ").repeated(4));
    EXPECT_EQ(field->text(), QString("Aunt May of the Harbour ").repeated(4).left(textBounds::assigneeName));
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), toasts + 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), "This field is full (64 characters)");
}

TEST_F(GroupListItemEditingTest, AddSheetOptionsAndTheCreateRequest) {
    listItems({itemJson("1", "a", "garden", ""), itemJson("2", "b", "Garden", "Zed"),
               itemJson("3", "c", "garden", "Amy"), itemJson("4", "d", "", "")});
    m_sheet = std::make_unique<GroupAddListItemSheet>(
        m_services, m_activity, st_groupUri, list("tuqpim://groupList/1", "Chores"), false, pav::GroupListItem());
    wm::rillwork::Sheet* sheet = m_sheet->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(child<wm::rillwork::TitleBar>(sheet, "titleBar")->title(), "Add Item");
    EXPECT_FALSE(child<wm::rillwork::DropDown>(sheet, "listDropDown")->isVisible());
    auto* categories = child<wm::rillwork::DropDown>(sheet, "categoryDropDown");
    EXPECT_EQ(optionTexts(categories), QStringList({"New Category", "<None>", "Garden", "garden"}));
    EXPECT_EQ(categories->selectedIndex(), 1);
    auto* assignees = child<wm::rillwork::DropDown>(sheet, "assignToDropDown");
    EXPECT_EQ(optionTexts(assignees), QStringList({"Add new...", "Not Assigned", "Amy", "Zed"}));
    EXPECT_EQ(assignees->selectedIndex(), 1);
    EXPECT_EQ(child<wm::rillwork::DropDown>(sheet, "priorityDropDown")->selectedIndex(), 1);
    auto* add = child<wm::rillwork::AbstractActionItem>(sheet, "addButton");
    EXPECT_FALSE(add->isEnabled());

    auto* name = child<SmartTextArea>(sheet, "item");
    name->textArea()->type("  rake  ");
    EXPECT_TRUE(add->isEnabled());
    categories->setSelectedIndex(2);
    child<wm::rillwork::DropDown>(sheet, "priorityDropDown")->setSelectedIndex(2);
    assignees->setSelectedIndex(3);
    auto* picker = child<wm::rillwork::DateTimePicker>(sheet, "dueDatePicker");
    picker->setValue(QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC));
    child<wm::rillwork::ToggleButton>(sheet, "assignDueDateToggle")->setChecked(true);
    add->trigger();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListItemCreateNew");
    const QJsonObject body = requests[0].second;
    const QJsonObject created = body.contains("item") ? body.value("item").toObject() : body;
    EXPECT_EQ(created.value("itemName").toString(), "rake");
    EXPECT_EQ(created.value("category").toString(), "Garden");
    EXPECT_EQ(created.value("priority").toString(), "High");
    EXPECT_EQ(created.value("assignedToString").toString(), "Zed");
    EXPECT_EQ(created.value("status").toString(), "Pending");
    EXPECT_FALSE(sheet->isOpened());
}

TEST_F(GroupListItemEditingTest, EditSheetSaveFollowsChangesAndAMoveSendsEditThenMove) {
    listItems({itemJson("1", "a", "Garden", "Zed")});
    m_groupLists.reset();
    m_groupLists = m_lists->groupLists(st_groupUri);
    listAll("groupList", st_groupUri,
            {QJsonObject{{"uri", st_listUri}, {"name", "Chores"}},
             QJsonObject{{"uri", "tuqpim://groupList/2"}, {"name", "Shopping"}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_groupLists->size() == 2; }, 5000));
    const pav::GroupList chores = m_groupLists->at(0);
    m_sheet =
        std::make_unique<GroupAddListItemSheet>(m_services, m_activity, st_groupUri, chores, true, m_items->at(0));
    wm::rillwork::Sheet* sheet = m_sheet->sheet();
    ASSERT_NE(sheet, nullptr);
    auto* add = child<wm::rillwork::AbstractActionItem>(sheet, "addButton");
    EXPECT_EQ(add->title(), "Save");
    EXPECT_FALSE(add->isEnabled());
    auto* lists = child<wm::rillwork::DropDown>(sheet, "listDropDown");
    EXPECT_EQ(optionTexts(lists), QStringList({"Chores", "Shopping"}));
    EXPECT_EQ(lists->selectedIndex(), 0);
    auto* categories = child<wm::rillwork::DropDown>(sheet, "categoryDropDown");
    EXPECT_EQ(categories->selectedOption()->text(), "Garden");
    EXPECT_EQ(child<wm::rillwork::DropDown>(sheet, "assignToDropDown")->selectedOption()->text(), "Zed");
    EXPECT_EQ(child<wm::rillwork::DropDown>(sheet, "priorityDropDown")->selectedIndex(), 1);

    // A change and back: Save is off again.
    auto* priorities = child<wm::rillwork::DropDown>(sheet, "priorityDropDown");
    priorities->setSelectedIndex(2);
    EXPECT_TRUE(add->isEnabled());
    priorities->setSelectedIndex(1);
    EXPECT_FALSE(add->isEnabled());

    // A new category then its dialog cancelled: the item's category again.
    categories->setSelectedIndex(0);
    ASSERT_NE(m_sheet->newCategoryDialog(), nullptr);
    child<wm::rillwork::Button>(m_sheet->newCategoryDialog()->dialog(), "cancelButton")->click();
    EXPECT_EQ(categories->selectedOption()->text(), "Garden");
    EXPECT_FALSE(add->isEnabled());

    lists->setSelectedIndex(1);
    EXPECT_TRUE(add->isEnabled()) << "a move is a change";
    add->trigger();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].first, "groupListItemEdit");
    EXPECT_EQ(requests[1].first, "groupListItemMove");
    EXPECT_EQ(requests[1].second.value("itemId").toString(), "1");
    EXPECT_EQ(requests[1].second.value("groupListUriDestination").toString(), "tuqpim://groupList/2");
    EXPECT_FALSE(sheet->isOpened());
}

// The edit sheet of an item offers what can be done to it in its state, and shows a date only for
// an item that has one.
TEST_F(GroupListItemEditingTest, EditSheetActionsAndDueDateFollowTheItem) {
    const qint64 due = 1800000000;
    struct Case {
        const char* what;
        const char* status;
        qint64 due;
        QStringList actions;
        const char* firstSends;  // the status the first action sends
    };
    const Case cases[] = {
        {"open, no due date", "Pending", 0, {"Mark Complete", "Delete Item"}, "Completed"},
        {"open, due", "Pending", due, {"Mark Complete", "Delete Item"}, "Completed"},
        {"completed", "Completed", 0, {"Mark Incomplete", "Delete Item"}, "Pending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pav::GroupListItem shown = item("1", "rake", c.status);
        shown.setDueDate(c.due);
        m_sheet = std::make_unique<GroupAddListItemSheet>(m_services, m_activity, st_groupUri,
                                                          list("tuqpim://groupList/1", "Chores"), true, shown);
        wm::rillwork::Sheet* sheet = m_sheet->sheet();
        ASSERT_NE(sheet, nullptr);
        wm::rillwork::Page* page = sheet->content();
        ASSERT_NE(page, nullptr);
        QStringList actions;
        for (int i = 0; i < page->actionCount(); ++i) actions << page->actionAt(i)->title();
        EXPECT_EQ(actions, c.actions);
        auto* toggle = child<wm::rillwork::ToggleButton>(sheet, "assignDueDateToggle");
        auto* picker = child<wm::rillwork::DateTimePicker>(sheet, "dueDatePicker");
        EXPECT_EQ(toggle->isChecked(), c.due != 0);
        EXPECT_EQ(picker->isVisible(), c.due != 0) << "no date is shown for an item without one";
        if (c.due != 0) {
            EXPECT_EQ(picker->value().toSecsSinceEpoch(), c.due);
        }
        toggle->setChecked(c.due == 0);
        EXPECT_EQ(picker->isVisible(), c.due == 0) << "the toggle shows and hides the date";
        toggle->setChecked(c.due != 0);
        sent();
        page->actionAt(0)->trigger();
        const auto requests = sent();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].first, "groupListItemEdit");
        EXPECT_EQ(requests[0].second.value("status").toString(), c.firstSends);
        EXPECT_FALSE(sheet->isOpened());
    }
}

// The edit sheet names who added the item and who edited it last, by the names the item carries
// while their group contacts are not known.
TEST_F(GroupListItemEditingTest, EditSheetNamesWhoAddedAndWhoEditedTheItem) {
    pav::GroupListItem shown = item("1", "rake");
    shown.setCreatorString("Zed");
    shown.setLastEditorString("Ann");
    m_sheet = std::make_unique<GroupAddListItemSheet>(m_services, m_activity, st_groupUri,
                                                      list("tuqpim://groupList/1", "Chores"), true, shown);
    wm::rillwork::Sheet* sheet = m_sheet->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(child<wm::rillwork::Label>(sheet, "createdBy")->text(), "Added by:  Zed");
    EXPECT_EQ(child<wm::rillwork::Label>(sheet, "lastEditedBy")->text(), "Last edited by:  Ann");
}

TEST_F(GroupListItemEditingTest, NewCategoryFromTheDialogIsSelectedAndKept) {
    listItems({itemJson("1", "a", "Garden", "")});
    m_sheet = std::make_unique<GroupAddListItemSheet>(
        m_services, m_activity, st_groupUri, list("tuqpim://groupList/1", "Chores"), false, pav::GroupListItem());
    wm::rillwork::Sheet* sheet = m_sheet->sheet();
    auto* categories = child<wm::rillwork::DropDown>(sheet, "categoryDropDown");
    categories->setSelectedIndex(0);
    ASSERT_NE(m_sheet->newCategoryDialog(), nullptr);
    child<SmartTextField>(m_sheet->newCategoryDialog()->dialog(), "category")->textField()->type("Attic");
    child<wm::rillwork::Button>(m_sheet->newCategoryDialog()->dialog(), "actionButton")->click();
    EXPECT_EQ(optionTexts(categories), QStringList({"New Category", "<None>", "Attic", "Garden"}));
    EXPECT_EQ(categories->selectedOption()->text(), "Attic");
    EXPECT_EQ(m_sheet->item().category(), "Attic");

    auto* assignees = child<wm::rillwork::DropDown>(sheet, "assignToDropDown");
    assignees->setSelectedIndex(0);
    ASSERT_NE(m_sheet->assignToDialog(), nullptr);
    child<wm::rillwork::Button>(m_sheet->assignToDialog()->dialog(), "cancelButton")->click();
    EXPECT_EQ(assignees->selectedIndex(), 1);
    assignees->setSelectedIndex(0);
    child<wm::rillwork::TextField>(m_sheet->assignToDialog()->dialog(), "assignTo")->type("Aunt May");
    child<wm::rillwork::Button>(m_sheet->assignToDialog()->dialog(), "actionButton")->click();
    EXPECT_EQ(assignees->selectedOption()->text(), "Aunt May");
    EXPECT_EQ(m_sheet->item().assignedToString(), "Aunt May");
    EXPECT_TRUE(m_sheet->item().assignedToContactUri().isEmpty());
}

}  // namespace
}  // namespace pavui
