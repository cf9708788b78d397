// A shared list through its pages on two whole phones (messaging core and groups service each):
// Alice starts a list from the add list sheet and fills it by quick add and the item sheet; Bob's
// items page shows the same sections; Bob completes an item from its row and Alice sees it done
// by him; Alice's comment reaches the end of Bob's comments page.
#include "GroupListsUi.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupListComment.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupAddListItemSheet.h"
#include "pavui/groups/GroupAddListSheet.h"
#include "pavui/groups/GroupListCommentsPage.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "pavui/groups/GroupListNewCategoryDialog.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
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
using test::childNamed;

const QString group = "tuqpim://group/1";

// One phone's pages: its services bundle on its own zeld and a navigation pane.
struct ListsPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        // Held as a page would hold it: the PIN is read once something watches it.
        const auto globals = services->pavServices()->globalsManager();
        watch = iface::ObservableMonitor::createShared([this, globals] { pin = globals->localPin(); }, QString(), true);
        lists = services->groupManager()->groupListsManager()->groupLists(group);
    }
    bool ready() const {
        return services->pavServices()->pavPipe()->connected()->get() && membersReady() && !pin.isEmpty() &&
               !lists->live().isLoading();
    }
    // What ready() waits on, for a stuck story's message.
    std::string state() const {
        if (!services) return "not started";
        return QString("pav %1 tuq %2 pin '%3' members %4/%5 lists loading %6, %7 lists, %8 pages")
            .arg(services->pavServices()->pavPipe()->connected()->get())
            .arg(services->pavServices()->tuqPipe()->connected()->get())
            .arg(pin)
            .arg(members->size())
            .arg(members->isLoading())
            .arg(lists->live().isLoading())
            .arg(lists->size())
            .arg(pane ? pane->count() : -1)
            .toStdString();
    }
    wm::rillwork::Page* top() const { return pane ? pane->top() : nullptr; }
    template <class T>
    T* topActivity() const {
        const wm::rillwork::Page* page = top();
        if (!page) return nullptr;
        const QVariant value = page->property("PROP_ACT");
        if (!value.canConvert(pavui::NavigationContext::activityMetaTypeId())) return nullptr;
        return qobject_cast<T*>(value.value<QPointer<pavui::Activity>>().data());
    }
    wm::rillwork::ListView* itemsList() const { return childNamed<wm::rillwork::ListView>(top(), "itemsList"); }
    wm::rillwork::DataModel* items() const { return itemsList() ? itemsList()->dataModel() : nullptr; }
    // The comments shown, in order.
    QStringList comments() const {
        QStringList out;
        auto* view = childNamed<wm::rillwork::ListView>(top(), "commentListView");
        for (int i = 0; view && view->dataModel() && i < view->dataModel()->childCount({}); ++i)
            out << iface::MapUtil::variantTo<GroupListComment>(view->dataModel()->data({i})).message();
        return out;
    }
    void sortByCategory() const {
        auto* sorts = childNamed<wm::rillwork::DropDown>(top(), "sortByRadioGroup");
        if (sorts && sorts->selectedIndex() != 3) sorts->setSelectedIndex(3);
    }
    void reset() {
        addList.reset();
        lists.reset();
        GroupPagesPhone::reset();
    }

    QString pin;
    GroupListsManager::ListView::Handle lists;
    std::unique_ptr<pavui::GroupAddListSheet> addList;
};

class GroupListPagesProcessTest : public test::GroupPhonesTest {
protected:
    GroupListPagesProcessTest() : GroupPhonesTest("0a0b0c93", "0b0b0c94", 63) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupListPagesProcessTest, AListFilledCompletedAndDiscussedThroughThePagesOfBothPhones) {
    test::useEnglishPages();
    ListsPhone uiA;
    ListsPhone uiB;
    const QString bob = QString::fromStdString(memberUri(b));
    const qint64 due = QDateTime::currentDateTime().addDays(3).toSecsSinceEpoch();
    const QString sections = "Bakery: Bread | No Category: Milk";
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' services start and know their PINs and both members", uiA, a, uiB, b)
        .step(
            "A names a list in the add list sheet: its items page opens on it",
            [&] {
                uiA.addList = std::make_unique<pavui::GroupAddListSheet>(
                    pavui::PageContext{uiA.navigation, uiA.activity, uiA.services}, uiA.lists, group,
                    pavui::GroupListDeleteCallback());
                auto* title = childNamed<pavui::SmartTextArea>(uiA.addList->sheet(), "title");
                ASSERT_NE(title, nullptr);
                title->textArea()->type("Shopping");
                title->textArea()->submit();
            },
            afterUiEvents([&] {
                return uiA.pane->count() == 1 && uiA.top()->property("titleText").toString() == "Shopping" &&
                       !uiA.addList->sheet()->isOpened();
            }))
        .step(
            "A quick adds an item and opens the item sheet",
            [&] {
                uiA.sortByCategory();
                auto* input = childNamed<pavui::SmartTextArea>(uiA.top(), "item");
                ASSERT_NE(input, nullptr);
                input->textArea()->type("Milk");
                input->textArea()->submit();
                childNamed<wm::rillwork::ActionItem>(uiA.top(), "addAction")->trigger();
            },
            afterUiEvents([&] {
                auto* page = uiA.topActivity<pavui::GroupListItemsPage>();
                if (!page || !page->itemSheet() || test::shownSections(uiA.items()) != "No Category: Milk")
                    return false;
                auto* dropDown = childNamed<wm::rillwork::DropDown>(page->itemSheet()->sheet(), "assignToDropDown");
                for (int i = 0; dropDown && i < dropDown->count(); ++i)
                    if (dropDown->at(i)->text() == "Bob") return true;
                return false;
            }))
        .step(
            "A's sheet adds an item with a new category, high priority, Bob and a due date; B opens the list",
            [&] {
                pavui::GroupAddListItemSheet* sheet = uiA.topActivity<pavui::GroupListItemsPage>()->itemSheet();
                wm::rillwork::Sheet* root = sheet->sheet();
                childNamed<pavui::SmartTextArea>(root, "item")->textArea()->type("Bread");
                childNamed<wm::rillwork::DropDown>(root, "categoryDropDown")->setSelectedIndex(0);
                ASSERT_NE(sheet->newCategoryDialog(), nullptr);
                wm::rillwork::Dialog* dialog = sheet->newCategoryDialog()->dialog();
                childNamed<pavui::SmartTextField>(dialog, "category")->textField()->type("Bakery");
                childNamed<wm::rillwork::Button>(dialog, "actionButton")->click();
                childNamed<wm::rillwork::DropDown>(root, "priorityDropDown")->setSelectedIndex(2);
                auto* assignees = childNamed<wm::rillwork::DropDown>(root, "assignToDropDown");
                for (int i = 0; i < assignees->count(); ++i)
                    if (assignees->at(i)->text() == "Bob") assignees->setSelectedIndex(i);
                childNamed<wm::rillwork::DateTimePicker>(root, "dueDatePicker")
                    ->setValue(QDateTime::fromSecsSinceEpoch(due));
                childNamed<wm::rillwork::ToggleButton>(root, "assignDueDateToggle")->setChecked(true);
                childNamed<wm::rillwork::AbstractActionItem>(root, "addButton")->trigger();
            },
            afterUiEvents([&] {
                if (test::shownSections(uiA.items()) != sections) return false;
                if (uiB.pane->count() == 0 && uiB.lists->size() == 1) {
                    uiB.navigation->push(new pavui::GroupListItemsPage(
                                             pavui::PageContext{uiB.navigation, uiB.activity, uiB.services}, uiB.lists,
                                             group, uiB.lists->at(0), pavui::GroupListDeleteCallback(), false),
                                         true);
                }
                uiB.sortByCategory();
                // The rows show their items a loop turn after the model has them.
                return uiB.pane->count() == 1 && test::shownSections(uiB.items()) == sections &&
                       test::rowNamed(uiB.itemsList(), "Milk");
            }))
        .step(
            "B's copy of the sheet's item carries what A chose; B checks Milk on its row",
            [&] {
                const GroupListItem bread = test::itemNamed(uiB.items(), "Bread");
                EXPECT_EQ(bread.category(), "Bakery");
                EXPECT_EQ(bread.priority(), "High");
                EXPECT_EQ(bread.assignedToContactUri(), bob);
                EXPECT_EQ(bread.dueDate(), due);
                EXPECT_EQ(bread.status(), "Pending");
                wm::rillwork::VisualNode* milk = test::rowNamed(uiB.itemsList(), "Milk");
                ASSERT_NE(milk, nullptr);
                childNamed<wm::rillwork::CheckBox>(milk, "completedCheckBox")->setChecked(true);
            },
            afterUiEvents([&] {
                const GroupListItem milk = test::itemNamed(uiA.items(), "Milk");
                wm::rillwork::VisualNode* row = test::rowNamed(uiA.itemsList(), "Milk");
                return milk.status() == "Completed" && milk.completedByUri() == bob && row &&
                       childNamed<wm::rillwork::CheckBox>(row, "completedCheckBox")->isChecked();
            }))
        .step(
            "A and B open the list's comments pages from their items pages",
            [&] {
                childNamed<wm::rillwork::ActionItem>(uiA.top(), "commentsAction")->trigger();
                childNamed<wm::rillwork::ActionItem>(uiB.top(), "commentsAction")->trigger();
            },
            afterUiEvents([&] {
                for (ListsPhone* ui : {&uiA, &uiB})
                    if (!ui->top() || ui->top()->objectName() != "groupListCommentsPage" || ui->pane->count() != 1)
                        return false;
                return true;
            }))
        .step(
            "B writes a comment; both pages show it",
            [&] {
                childNamed<pavui::SmartTextArea>(uiB.top(), "input")->textArea()->type("Which bread?");
                childNamed<wm::rillwork::ActionItem>(uiB.top(), "sendComment")->trigger();
            },
            afterUiEvents([&] {
                return uiA.comments() == QStringList{"Which bread?"} && uiB.comments() == QStringList{"Which bread?"};
            }))
        .step(
            "A writes a comment; B's comments page shows it at the end",
            [&] {
                childNamed<pavui::SmartTextArea>(uiA.top(), "input")->textArea()->type("  Rye, please ");
                childNamed<wm::rillwork::ActionItem>(uiA.top(), "sendComment")->trigger();
            },
            afterUiEvents([&] {
                return uiB.comments() == QStringList({"Which bread?", "Rye, please"});
            }));
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA shows " << test::shownSections(uiA.items()).toStdString()
                      << "; B shows " << test::shownSections(uiB.items()).toStdString() << "; comments A "
                      << uiA.comments().join(", ").toStdString() << ", B " << uiB.comments().join(", ").toStdString()
                      << "\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
