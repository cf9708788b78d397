#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/tests/support.h"
#include "platform/system/InvokeManager.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

TEST(NavigationPaneTest, PushAndPopChangeAtOnceAndEndOnTheNextTurn) {
    NavigationPane pane;
    QSignalSpy pushed(&pane, &NavigationPane::pushTransitionEnded);
    QSignalSpy popped(&pane, &NavigationPane::popTransitionEnded);
    auto* list = new Page;
    auto* chat = new Page;

    pane.push(list);
    pane.push(chat);
    EXPECT_EQ(pane.top(), chat);
    EXPECT_EQ(chat->parent(), &pane);
    EXPECT_EQ(pushed.size(), 0);
    nextTurn();
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_EQ(pushed[1][0].value<Page*>(), chat);

    Page* top = pane.pop();
    EXPECT_EQ(top, chat);
    EXPECT_EQ(pane.top(), list);
    EXPECT_EQ(popped.size(), 0);
    nextTurn();
    ASSERT_EQ(popped.size(), 1);
    EXPECT_EQ(popped[0][0].value<Page*>(), chat);
    // The app deletes popped pages itself.
    delete chat;

    pane.pop();
    EXPECT_EQ(pane.pop(), nullptr);
    nextTurn();
    delete list;
}

TEST(NavigationPaneTest, InsertClampsAndRemoveNeverDeletes) {
    NavigationPane pane;
    QSignalSpy pushed(&pane, &NavigationPane::pushTransitionEnded);
    auto* first = new Page;
    auto* second = new Page;
    auto* third = new Page;
    pane.insert(1, first);                 // into an empty pane
    pane.insert(pane.count() + 1, third);  // past the end
    pane.insert(-4, second);
    EXPECT_EQ(pane.at(0), second);
    EXPECT_EQ(pane.at(1), first);
    EXPECT_EQ(pane.at(2), third);
    nextTurn();
    EXPECT_EQ(pushed.size(), 0);

    QPointer<Page> guard(first);
    EXPECT_TRUE(pane.remove(first));
    EXPECT_FALSE(pane.remove(first));
    EXPECT_TRUE(guard);
    EXPECT_EQ(pane.indexOf(third), 1);
}

TEST(NavigationPaneTest, ImmediateTransitionsForTests) {
    NavigationPane pane;
    QSignalSpy pushed(&pane, &NavigationPane::pushTransitionEnded);
    NavigationPane::setTransitionsImmediate(true);
    pane.push(new Page);
    NavigationPane::setTransitionsImmediate(false);
    EXPECT_EQ(pushed.size(), 1);
}

TEST(TabbedPaneTest, ActiveTabSignalsOnlyOnChange) {
    TabbedPane tabs;
    QSignalSpy changed(&tabs, &TabbedPane::activeTabChanged);
    auto* chats = new Tab;
    auto* contacts = new Tab;
    tabs.add(chats);
    tabs.add(contacts);
    EXPECT_EQ(tabs.activeTab(), chats);
    EXPECT_EQ(changed.size(), 0);

    tabs.setActiveTab(contacts);
    tabs.setActiveTab(contacts);
    Tab stranger;
    tabs.setActiveTab(&stranger);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<Tab*>(), contacts);

    auto* page = new Page;
    contacts->setContent(page);
    EXPECT_EQ(page->parent(), contacts);
}

TEST(PageTest, ActionsAreKeptAcrossRemoveAll) {
    Page page;
    auto* send = new ActionItem;
    page.addAction(send, ActionBarPlacement::OnBar);
    page.addAction(new DeleteActionItem);
    EXPECT_EQ(send->parent(), &page);
    EXPECT_EQ(send->actionBarPlacement(), ActionBarPlacement::OnBar);

    QPointer<ActionItem> guard(send);
    page.removeAllActions();
    EXPECT_EQ(page.actionCount(), 0);
    ASSERT_TRUE(guard);
    page.addAction(send);
    EXPECT_EQ(page.actionAt(0), send);
    EXPECT_TRUE(page.removeAction(send));
    EXPECT_EQ(send->parent(), nullptr);
    delete send;
}

TEST(DialogTest, OpenAndCloseSignalAtOnceAndCloseDoesNotDelete) {
    auto* sheet = new Sheet;
    QPointer<Sheet> guard(sheet);
    QSignalSpy opened(sheet, &Sheet::opened);
    QObject::connect(sheet, &Sheet::closed, sheet, &Sheet::deleteLater);
    sheet->setContent(new Page);

    sheet->open();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(AbstractDialog::openSheets().contains(sheet));
    sheet->close();
    EXPECT_FALSE(AbstractDialog::openSheets().contains(sheet));
    ASSERT_TRUE(guard);  // the owner's deleteLater, not close, ends it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(ContextMenuTest, ShowingPopulatesThenShowsTheControlsActionSets) {
    Container bubble;
    auto* handler = new ContextMenuHandler;
    bubble.setContextMenuHandler(handler);
    auto* set = new ActionSet;
    bubble.addActionSet(set);
    QStringList order;
    QObject::connect(handler, &ContextMenuHandler::populating, [&](ContextMenuShowingEvent*) {
        order << "populating";
        set->add(new ActionItem);
    });
    QObject::connect(handler, &ContextMenuHandler::visualStateChanged,
                     [&](ContextMenuVisualState::Type state) { order << QString::number(state); });

    handler->showMenu();
    handler->hideMenu();
    EXPECT_EQ(order, (QStringList{"populating", "3", "2"}));
    ASSERT_EQ(handler->shownActionSets().size(), 1);
    EXPECT_EQ(handler->shownActionSets()[0]->count(), 1);
}

TEST(ActionTest, ShortcutTriggersItsActionAndDisabledActionsStayQuiet) {
    ActionItem reply;
    QSignalSpy triggered(&reply, &ActionItem::triggered);
    auto* key = new SystemShortcut(SystemShortcuts::Reply);
    reply.addShortcut(key);
    key->trigger();
    EXPECT_EQ(triggered.size(), 1);
    reply.setEnabled(false);
    reply.trigger();
    EXPECT_EQ(triggered.size(), 1);
}

// A triggered invoke action hands its query to the invocation framework, as the phone's share
// menu does; one without a query asks nothing.
TEST(ActionTest, AnInvokeActionAsksTheInvocationFrameworkWithItsQuery) {
    wm::system::InvokeManager::reset();
    auto* query = new InvokeQuery;
    query->setMimeType("image/png");
    query->setUri(QUrl("file:///tmp/transfer/view-7/lake.png"));
    query->setFileTransferMode(4);
    query->setInvokeActionId("wm.action.SHARE");
    InvokeActionItem share(query);
    share.trigger();
    QList<wm::system::InvokeRequest> const asked = wm::system::InvokeManager::invocations();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].target(), "");
    EXPECT_EQ(asked[0].action(), "wm.action.SHARE");
    EXPECT_EQ(asked[0].mimeType(), "image/png");
    EXPECT_EQ(asked[0].uri(), QUrl("file:///tmp/transfer/view-7/lake.png"));
    EXPECT_EQ(asked[0].fileTransferMode(), 4);
    InvokeActionItem empty;
    empty.trigger();
    EXPECT_EQ(wm::system::InvokeManager::invocations().size(), 1);
    wm::system::InvokeManager::reset();
}

}  // namespace
