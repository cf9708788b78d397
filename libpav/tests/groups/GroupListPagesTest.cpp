// A group's shared lists pages over the whole services bundle, the groups service played by a
// scripted PPS daemon: the lists page (rows, open, delete with undo), the add list sheet, the list
// items page (filters, sorts, quick add, deletes, the list going) and the list comments page.
#include "GroupListsSupport.h"
#include "NavigationSupport.h"
#include "iface/MapUtil.h"
#include "pav/GroupListComment.h"
#include "pav/GroupListItem.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupAddListItemSheet.h"
#include "pavui/groups/GroupAddListSheet.h"
#include "pavui/groups/GroupListCommentsPage.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "pavui/groups/GroupListsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pavtest::choresUri;
using pavtest::groupList;
using pavtest::itemJson;
using pavtest::listsGroupUri;

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

QStringList optionTexts(wm::rillwork::DropDown* dropDown) {
    QStringList out;
    for (int i = 0; dropDown && i < dropDown->count(); ++i) out << dropDown->at(i)->text();
    return out;
}

QJsonObject listJson(const QString& uri, const char* name) { return QJsonObject{{"uri", uri}, {"name", name}}; }

class GroupListPagesTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        m_pane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_pane.get()));
    }
    void tearDownUi() override {
        m_pane.reset();
        settle();
        m_navigation.reset();
    }

    // The group's one list "Chores", listed.
    void chores(const QJsonArray& items = {}) {
        listGroupLists({listJson(choresUri, "Chores")});
        listItems(items);
    }
    GroupListItemsPage* openItems(GroupListDeleteCallback callback = {}) {
        auto* page = new GroupListItemsPage(PageContext{m_navigation, m_activity, m_services}, m_groupLists,
                                            listsGroupUri, m_groupLists->at(0), callback, false);
        m_navigation->push(page, true);
        settle();
        return page;
    }
    wm::rillwork::Page* top() const { return m_pane->top(); }
    wm::system::SystemToast* toast() const { return m_activity->currentToast(); }
    void endToast(int result) {
        ASSERT_NE(toast(), nullptr);
        wm::system::SystemToast::finish(toast(), result);
        settle();
    }

    std::unique_ptr<wm::rillwork::NavigationPane> m_pane;
    SpNavigationContext m_navigation;
};

// "Header: item, item | ..." of the list view's model.
QString shown(wm::rillwork::DataModel* model) {
    QStringList out;
    for (int h = 0; model && h < model->childCount({}); ++h) {
        const int children = model->childCount({h});
        if (children == 0) {
            out << iface::MapUtil::variantTo<pav::GroupListItem>(model->data({h})).itemName();
            continue;
        }
        QStringList names;
        for (int i = 0; i < children; ++i)
            names << iface::MapUtil::variantTo<pav::GroupListItem>(model->data({h, i})).itemName();
        out << names.join(", ");
    }
    return out.join(" | ");
}

TEST_F(GroupListPagesTest, ItemsPageFiltersSortsAndCounts) {
    chores({itemJson("1", "milk", "Dairy"), itemJson("2", "eggs", "Dairy", "", "Completed"),
            itemJson("3", "rake", "Garden", "", "Pending", true), itemJson("4", "hose", "")});
    GroupListItemsPage* page = openItems();
    wm::rillwork::Page* root = page->page();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("titleText").toString(), "Chores");
    EXPECT_EQ(child<SmartTextArea>(root, "item")->hintText(), "Add new item");
    auto* filters = child<wm::rillwork::DropDown>(root, "filterByRadioGroup");
    auto* sorts = child<wm::rillwork::DropDown>(root, "sortByRadioGroup");
    EXPECT_EQ(optionTexts(filters),
              QStringList({"Incomplete (2)", "Complete (1)", "All (4)", "Deleted (1)", "Assigned to Me (0)"}));
    EXPECT_EQ(optionTexts(sorts), QStringList({"Date Added", "Due Date", "Priority", "Category", "Assigned To"}));
    EXPECT_EQ(filters->selectedIndex(), 2);
    auto* itemsList = child<wm::rillwork::ListView>(root, "itemsList");
    EXPECT_TRUE(itemsList->isVisible());
    EXPECT_FALSE(child<wm::rillwork::Container>(root, "tapToStartContainer")->isVisible());
    EXPECT_EQ(shown(itemsList->dataModel()), "milk | eggs | rake | hose") << "date added: every item";

    sorts->setSelectedIndex(3);
    filters->setSelectedIndex(0);
    settle();
    EXPECT_EQ(shown(itemsList->dataModel()), "milk | hose") << "Dairy, then No Category";
    EXPECT_EQ(child<wm::rillwork::ActionItem>(root, "deleteCompletedItemsAction"), nullptr);

    filters->setSelectedIndex(1);
    settle();
    EXPECT_EQ(shown(itemsList->dataModel()), "eggs");
    ASSERT_NE(child<wm::rillwork::ActionItem>(root, "deleteCompletedItemsAction"), nullptr);
    listChange("groupListItem", choresUri, {itemJson("4", "hose", "", "", "Completed")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return filters->at(1)->text() == "Complete (2)"; }, 5000));
    EXPECT_EQ(root->findChildren<wm::rillwork::ActionItem*>("deleteCompletedItemsAction").size(), 1);
    sent();
    child<wm::rillwork::ActionItem>(root, "deleteCompletedItemsAction")->trigger();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].first, "groupListItemDelete");
        EXPECT_FALSE(requests[i].second.value("removeDeletedItem").toBool());
    }
    EXPECT_EQ(requests[0].second.value("itemId").toString(), "2");
    EXPECT_EQ(requests[1].second.value("itemId").toString(), "4");

    filters->setSelectedIndex(3);
    settle();
    EXPECT_EQ(child<wm::rillwork::ActionItem>(root, "deleteCompletedItemsAction"), nullptr);
}

// A Show option that lists none of the list's items says why; one that lists some says nothing.
TEST_F(GroupListPagesTest, AShowOptionListingNoneSaysWhy) {
    chores({itemJson("1", "milk", "Dairy")});
    GroupListItemsPage* page = openItems();
    wm::rillwork::Page* root = page->page();
    ASSERT_NE(root, nullptr);
    auto* filters = child<wm::rillwork::DropDown>(root, "filterByRadioGroup");
    auto* why = child<wm::rillwork::Label>(root, "noneShownLabel");
    ASSERT_NE(why, nullptr);
    const struct {
        int option;
        const char* text;
    } cases[] = {{2, nullptr},
                 {0, nullptr},
                 {1, "No item is complete yet."},
                 {3, "No item has been deleted."},
                 {4, "No item is assigned to you."}};
    for (const auto& c : cases) {
        filters->setSelectedIndex(c.option);
        settle();
        EXPECT_EQ(why->isVisible(), c.text != nullptr) << c.option;
        if (c.text) {
            EXPECT_EQ(why->text(), c.text);
        }
    }
}

TEST_F(GroupListPagesTest, ModelChangesLeaveNoGrowth) {
    chores({itemJson("1", "milk", "Dairy"), itemJson("2", "eggs", "Dairy", "", "Completed")});
    GroupListItemsPage* page = openItems();
    auto* filters = child<wm::rillwork::DropDown>(page->page(), "filterByRadioGroup");
    auto* sorts = child<wm::rillwork::DropDown>(page->page(), "sortByRadioGroup");
    auto* itemsList = child<wm::rillwork::ListView>(page->page(), "itemsList");
    const auto count = [&] { return itemsList->findChildren<QObject*>().size(); };
    sorts->setSelectedIndex(3);
    settle();
    const int before = count();
    // 1,000 model changes.
    for (int i = 0; i < 500; ++i) {
        filters->setSelectedIndex(i % 5);
        sorts->setSelectedIndex(1 + i % 4);
    }
    filters->setSelectedIndex(2);
    sorts->setSelectedIndex(3);
    settle();
    EXPECT_EQ(count(), before);
}

TEST_F(GroupListPagesTest, QuickAddKeepsTheTypedNameAndBlanksOpenTheSheet) {
    chores();
    GroupListItemsPage* page = openItems();
    EXPECT_TRUE(child<wm::rillwork::Container>(page->page(), "tapToStartContainer")->isVisible());
    EXPECT_FALSE(child<wm::rillwork::ListView>(page->page(), "itemsList")->isVisible());
    auto* input = child<SmartTextArea>(page->page(), "item");
    input->textArea()->type("  milk  ");
    input->textArea()->submit();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListItemCreateNew");
    EXPECT_EQ(requests[0].second.value("itemName").toString(), "  milk  ");
    EXPECT_EQ(requests[0].second.value("status").toString(), "Pending");
    EXPECT_EQ(input->text(), "");

    input->textArea()->type("   ");
    input->textArea()->submit();
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_NE(page->itemSheet(), nullptr);
    EXPECT_TRUE(page->itemSheet()->sheet()->isOpened());

    listAdd("groupListItem", choresUri, {itemJson("1", "  milk  ")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return child<wm::rillwork::ListView>(page->page(), "itemsList")->isVisible(); }, 5000));
    EXPECT_FALSE(child<wm::rillwork::Container>(page->page(), "tapToStartContainer")->isVisible());
}

TEST_F(GroupListPagesTest, TappingAnItemOpensItsDetailsButNotADeletedOne) {
    chores({itemJson("1", "milk"), itemJson("2", "rake", "", "", "Pending", true)});
    GroupListItemsPage* page = openItems();
    auto* itemsList = child<wm::rillwork::ListView>(page->page(), "itemsList");
    itemsList->trigger({1});
    EXPECT_EQ(page->itemSheet(), nullptr);
    itemsList->trigger({0});
    ASSERT_NE(page->itemSheet(), nullptr);
    EXPECT_EQ(page->itemSheet()->item().itemId(), "1");
    EXPECT_EQ(child<wm::rillwork::TitleBar>(page->itemSheet()->sheet(), "titleBar")->title(), "Item Details");
    page->itemSheet()->closeSheet();
    EXPECT_EQ(page->itemSheet(), nullptr);
}

TEST_F(GroupListPagesTest, ItemsPageDeletesTheListWithUndoOrThroughTheListsPage) {
    chores();
    // Undo: the list comes back, nothing is sent.
    GroupListItemsPage* page = openItems();
    child<wm::rillwork::ActionItem>(page->page(), "deleteListAction")->trigger();
    settle();
    EXPECT_EQ(m_groupLists->size(), 0);
    EXPECT_EQ(m_pane->count(), 0);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "List deleted");
    EXPECT_EQ(toast()->button()->label(), "Undo");
    EXPECT_EQ(sentKinds(), QStringList({"groupClearSplatList"}));
    endToast(wm::system::SystemUiResult::ButtonSelection);
    EXPECT_EQ(m_groupLists->size(), 1);
    EXPECT_TRUE(sent().isEmpty());

    // The toast ends: one delete.
    page = openItems();
    child<wm::rillwork::ActionItem>(page->page(), "deleteListAction")->trigger();
    settle();
    sent();
    endToast(wm::system::SystemUiResult::Other);
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListDelete");
    EXPECT_EQ(requests[0].second.value("groupListUri").toString(), choresUri);

    // With the lists page's callback: called once, no toast of the page's own.
    m_lists->showHiddenLists(listsGroupUri);
    QObject receiver;
    QStringList called;
    GroupListDeleteCallback callback;
    callback.receiver = &receiver;
    callback.function = [&called](const pav::GroupList& list) { called << list.uri(); };
    m_activity.reset(new ActivityContext);
    page = openItems(callback);
    child<wm::rillwork::ActionItem>(page->page(), "deleteListAction")->trigger();
    settle();
    EXPECT_EQ(called, QStringList({choresUri}));
    EXPECT_EQ(toast(), nullptr);
    EXPECT_EQ(m_pane->count(), 0);
}

TEST_F(GroupListPagesTest, AListDeletedElsewhereClosesItsPagesWithTheToast) {
    chores();
    GroupListItemsPage* page = openItems();
    page->page();
    listAll("groupList", listsGroupUri, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pane->count() == 0; }, 5000));
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "The list \"Chores\" was deleted.");
    EXPECT_TRUE(sentKinds().contains("groupClearSplatList"));
}

TEST_F(GroupListPagesTest, ListsPageRowsOpenAndDeleteWithUndo) {
    listGroupLists({listJson(choresUri, "Chores"), listJson("tuqpim://groupList/2", "Shopping")});
    listItems({itemJson("1", "a"), itemJson("2", "b"), itemJson("3", "c")});
    auto* lists = new GroupListsPage(PageContext{m_navigation, m_activity, m_services}, listsGroupUri, {});
    m_navigation->push(lists, false);
    settle();
    auto* listView = child<wm::rillwork::ListView>(lists->page(), "listsList");
    ASSERT_NE(listView, nullptr);
    wm::rillwork::DataModel* model = listView->dataModel();
    ASSERT_EQ(model->childCount({}), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->data({0}).toMap().value("numberOfItems") == "3"; }, 5000));
    EXPECT_EQ(model->data({0}).toMap().value("name").toString(), "Chores");
    EXPECT_FALSE(model->data({0}).toMap().value("showCommentSplat").toBool());
    EXPECT_FALSE(child<wm::rillwork::Container>(lists->page(), "tapToStartContainer")->isVisible());
    listAdd("groupListItem", choresUri, {itemJson("4", "d")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->data({0}).toMap().value("numberOfItems") == "4"; }, 5000));

    // Delete and undo: the row goes at once and comes back; nothing is sent.
    sent();
    listView->activationChanged({1}, true);
    lists->deleteListClicked();
    settle();
    EXPECT_EQ(model->childCount({}), 1);
    EXPECT_FALSE(child<wm::rillwork::ActionItem>(lists->page(), "addAction")->isEnabled());
    EXPECT_EQ(listView->property("allowDelete"), QVariant(false));
    endToast(wm::system::SystemUiResult::ButtonSelection);
    EXPECT_EQ(model->childCount({}), 2);
    EXPECT_TRUE(child<wm::rillwork::ActionItem>(lists->page(), "addAction")->isEnabled());
    EXPECT_TRUE(sent().isEmpty());

    // Delete, then another toast: the delete goes once.
    listView->activationChanged({1}, true);
    lists->deleteListClicked();
    settle();
    m_activity->showSystemToast("another");
    settle();
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListDelete");
    EXPECT_EQ(requests[0].second.value("groupListUri").toString(), "tuqpim://groupList/2");
    EXPECT_TRUE(lists->pendingDeleteUri().isEmpty());

    // Opening a list clears its mark, then its items page is on top.
    listView->trigger({0});
    settle();
    requests = sent();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].first, "groupClearSplatList");
    EXPECT_EQ(m_pane->count(), 2);

    // Leaving the lists page clears the group's lists mark.
    m_pane.reset();
    settle();
    bool cleared = false;
    for (const auto& request : sent())
        cleared |= request.first == "groupClearSplatGroup" && request.second.value("splat").toString() == "Lists";
    EXPECT_TRUE(cleared);
}

TEST_F(GroupListPagesTest, AddListSheetValidatesAndOpensTheNewList) {
    chores();
    GroupAddListSheet sheet(PageContext{m_navigation, m_activity, m_services}, m_groupLists, listsGroupUri, {});
    ASSERT_NE(sheet.sheet(), nullptr);
    auto* title = child<SmartTextArea>(sheet.sheet(), "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->hintText(), "List Title");
    auto* create = child<wm::rillwork::AbstractActionItem>(sheet.sheet(), "createAction");
    EXPECT_FALSE(create->isEnabled());

    // Enter on nothing: the error text in red; a typed character replaces it.
    title->textArea()->submit();
    EXPECT_EQ(title->text(), "Enter a list title");
    EXPECT_TRUE(title->isRedBorderShown());
    title->textArea()->type("Enter a list titleS");
    EXPECT_EQ(title->text(), "S");
    EXPECT_FALSE(title->isRedBorderShown());
    EXPECT_TRUE(create->isEnabled());

    // The name of a list of the group: the toast, nothing sent.
    title->textArea()->type("Chores");
    create->trigger();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "That list already exists");
    EXPECT_TRUE(sent().isEmpty());

    // Another case is another name.
    title->textArea()->type("chores");
    title->textArea()->submit();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListStartNew");
    EXPECT_EQ(requests[0].second.value("name").toString(), "chores");
    const QString cookie = requests[0].second.value("cookie").toString();
    bool number = false;
    cookie.toULongLong(&number);
    EXPECT_TRUE(number) << cookie.toStdString();
    EXPECT_FALSE(create->isEnabled());

    // The service's answer: the new list's items page on top, the sheet closed.
    deliver(
        QString(R"({"listAdd":{"type":"groupList","id":"%1","cookie":"%2","elements":)").arg(listsGroupUri, cookie) +
        compact({listJson("tuqpim://groupList/9", "chores")}) + "}}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pane->count() == 1; }, 5000));
    settle();
    EXPECT_EQ(m_pane->top()->property("titleText").toString(), "chores");
    EXPECT_FALSE(sheet.sheet()->isOpened());
}

QJsonObject commentJson(const char* id, const char* time, const char* message) {
    return QJsonObject{
        {"messageId", id}, {"timestamp", time}, {"message", message}, {"senderUri", "tuqpim://groupContact/0000000B"}};
}

TEST_F(GroupListPagesTest, CommentsPageOrdersByTimeSendsTrimmedAndGivesWayToTheList) {
    chores();
    auto* page = new GroupListCommentsPage(PageContext{m_navigation, m_activity, m_services}, m_groupLists,
                                           m_groupLists->at(0), listsGroupUri, false, {});
    m_navigation->push(page, true);
    settle();
    wm::rillwork::Page* root = page->page();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("titleText").toString(), "Chores");
    EXPECT_TRUE(child<wm::rillwork::Container>(root, "NoCommentsContainer")->isVisible());
    listAll("groupListComment", choresUri,
            {commentJson("a", "1000", "later"), commentJson("b", "999", "earlier"), commentJson("c", "1001", "last")});
    auto* listView = child<wm::rillwork::ListView>(root, "commentListView");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listView->dataModel()->childCount({}) == 3; }, 5000));
    settle();
    QStringList messages;
    for (int i = 0; i < 3; ++i)
        messages << iface::MapUtil::variantTo<pav::GroupListComment>(listView->dataModel()->data({i})).message();
    EXPECT_EQ(messages, QStringList({"earlier", "later", "last"}));
    EXPECT_FALSE(child<wm::rillwork::Container>(root, "NoCommentsContainer")->isVisible());

    auto* input = child<SmartTextArea>(root, "input");
    auto* send = child<wm::rillwork::AbstractActionItem>(root, "sendComment");
    input->textArea()->type("   ");
    EXPECT_FALSE(send->isEnabled());
    input->textArea()->submit();
    EXPECT_TRUE(sent().isEmpty()) << "blanks are not sent";
    input->textArea()->type("  <b>hi</b> ");
    EXPECT_TRUE(send->isEnabled());
    send->trigger();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupListDiscuss");
    EXPECT_EQ(requests[0].second.value("message").toString(), "<b>hi</b>");
    EXPECT_EQ(requests[0].second.value("groupListUri").toString(), choresUri);
    EXPECT_EQ(input->text(), "");

    child<wm::rillwork::ActionItem>(root, "showList")->trigger();
    settle();
    ASSERT_EQ(m_pane->count(), 1);
    EXPECT_EQ(m_pane->top()->objectName(), "groupListItemsPage");
    EXPECT_TRUE(sentKinds().contains("groupClearSplatListComments"));
}

// Comments of one second: each one that arrives goes after those already shown, on every path.
TEST_F(GroupListPagesTest, CommentsOfEqualTimesKeepTheirArrivalOrder) {
    chores();
    auto* page = new GroupListCommentsPage(PageContext{m_navigation, m_activity, m_services}, m_groupLists,
                                           m_groupLists->at(0), listsGroupUri, false, {});
    m_navigation->push(page, true);
    settle();
    listAll("groupListComment", choresUri, {commentJson("z", "1000", "first"), commentJson("a", "1000", "second")});
    for (const char* id : {"m", "b"}) listAdd("groupListComment", choresUri, {commentJson(id, "1000", id)});
    listAdd("groupListComment", choresUri, {commentJson("y", "999", "oldest")});
    auto* listView = child<wm::rillwork::ListView>(page->page(), "commentListView");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listView->dataModel()->childCount({}) == 5; }, 5000));
    settle();
    QStringList messages;
    for (int i = 0; i < 5; ++i)
        messages << iface::MapUtil::variantTo<pav::GroupListComment>(listView->dataModel()->data({i})).message();
    EXPECT_EQ(messages, QStringList({"oldest", "first", "second", "m", "b"}));
}

TEST_F(GroupListPagesTest, TapToStartOpensTheAddListSheetAndHidesWhileADeleteWaits) {
    listGroupLists({});
    auto* lists = new GroupListsPage(PageContext{m_navigation, m_activity, m_services}, listsGroupUri, {});
    m_navigation->push(lists, false);
    settle();
    auto* container = child<wm::rillwork::Container>(lists->page(), "tapToStartContainer");
    auto* button = child<wm::rillwork::Button>(lists->page(), "tapToStartButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(container->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(lists->addListSheet(), nullptr);

    button->click();
    ASSERT_NE(lists->addListSheet(), nullptr);
    ASSERT_NE(lists->addListSheet()->sheet(), nullptr);
    EXPECT_TRUE(lists->addListSheet()->sheet()->isOpened());
    EXPECT_TRUE(sent().isEmpty());

    // The first list hides the container; while its delete waits, the button is hidden too.
    listAdd("groupList", listsGroupUri, {listJson(choresUri, "Chores")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->isVisible(); }, 5000));
    child<wm::rillwork::ListView>(lists->page(), "listsList")->activationChanged({0}, true);
    lists->deleteListClicked();
    settle();
    EXPECT_TRUE(container->isVisible());
    EXPECT_FALSE(button->isVisible());
    endToast(wm::system::SystemUiResult::ButtonSelection);
    EXPECT_FALSE(container->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(GroupListPagesTest, AddListAnswerNamingNoListLeavesTheSheetOpen) {
    chores();
    GroupAddListSheet sheet(PageContext{m_navigation, m_activity, m_services}, m_groupLists, listsGroupUri, {});
    auto* title = child<SmartTextArea>(sheet.sheet(), "title");
    auto* create = child<wm::rillwork::AbstractActionItem>(sheet.sheet(), "createAction");
    title->textArea()->type("Shopping");
    create->trigger();
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    const QString cookie = requests[0].second.value("cookie").toString();
    const auto answer = [&](const QString& answerCookie, const QJsonArray& elements) {
        deliver(QString(R"({"listAdd":{"type":"groupList","id":"%1","cookie":"%2","elements":)")
                    .arg(listsGroupUri, answerCookie) +
                compact(elements) + "}}");
        settle();
    };

    answer(cookie, {});
    EXPECT_TRUE(sheet.sheet()->isOpened());
    EXPECT_EQ(m_pane->count(), 0);
    EXPECT_FALSE(create->isEnabled()) << "the request stays the last one until the title is edited";

    // Editing the title lets the user ask again; that answer opens the list.
    title->textArea()->type("Shopping2");
    EXPECT_TRUE(create->isEnabled());
    create->trigger();
    requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].second.value("name").toString(), "Shopping2");
    answer(requests[0].second.value("cookie").toString(), {listJson("tuqpim://groupList/9", "Shopping2")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pane->count() == 1; }, 5000));
    EXPECT_FALSE(sheet.sheet()->isOpened());
}

// The request's own later answer naming the list still opens it.
TEST_F(GroupListPagesTest, AnAnswerNamingNoListThenOneNamingItOpensTheList) {
    chores();
    GroupAddListSheet sheet(PageContext{m_navigation, m_activity, m_services}, m_groupLists, listsGroupUri, {});
    child<SmartTextArea>(sheet.sheet(), "title")->textArea()->type("Shopping");
    child<wm::rillwork::AbstractActionItem>(sheet.sheet(), "createAction")->trigger();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    const QString cookie = requests[0].second.value("cookie").toString();
    for (const QJsonArray& elements : {QJsonArray(), QJsonArray{listJson("tuqpim://groupList/9", "Shopping")}}) {
        deliver(QString(R"({"listAdd":{"type":"groupList","id":"%1","cookie":"%2","elements":)")
                    .arg(listsGroupUri, cookie) +
                compact(elements) + "}}");
        settle();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pane->count() == 1; }, 5000));
    EXPECT_FALSE(sheet.sheet()->isOpened());
}

}  // namespace
}  // namespace pavui
