// The focus follows what the screen shows, as on a touch screen. What leaves the screen gives up its
// focus: a page popped, removed, covered by a pushed page, its tab left, the scene replaced, a sheet
// closed, before the road returns; a field hidden, replaced, removed, or covered by a sheet, a dialog
// or a system dialog, on the next turn. A focused text control then commits what was typed
// (textChanged) and keeps it; what stays on the screen keeps the focus, until another control takes
// it, and so does a field focused before its page shows.
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/tests/support.h"
#include "platform/system/SystemToast.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

// A page whose content holds a text area below a container, as a chat holds its composer.
Page* pageWithField(TextArea** field) {
    auto* page = new Page;
    auto* content = new Container;
    auto* inputArea = new Container;
    *field = new TextArea;
    inputArea->add(*field);
    content->add(inputArea);
    page->setContent(content);
    return page;
}

// Two tabs: Chats holds a list page under a chat page, Contacts one page; a sheet over them; the
// application's scene.
struct Screen {
    Screen() {
        chatsTab = new Tab;
        chats = new NavigationPane;
        chatsTab->setContent(chats);
        tabs.add(chatsTab);
        contactsTab = new Tab;
        contactsTab->setContent(pageWithField(&search));
        tabs.add(contactsTab);
        chats->push(new Page);
        chat = pageWithField(&composer);
        chats->push(chat);
        sheet.setContent(pageWithField(&sheetField));
        Application::instance()->setScene(&tabs);
        nextTurn();
    }
    ~Screen() {
        Application::instance()->setScene(nullptr);
        sheet.close();
        nextTurn();
        delete chat;
    }
    Screen(Screen const&) = delete;
    Screen& operator=(Screen const&) = delete;

    TabbedPane tabs;
    NavigationPane other;
    Tab* chatsTab;
    Tab* contactsTab;
    NavigationPane* chats;
    QPointer<Page> chat;
    TextArea* composer;
    TextArea* search;
    Sheet sheet;
    TextArea* sheetField;
};

TEST(FocusFollowsScreenTest, AFocusedFieldCommitsWhatWasTypedWhenItsPageLeavesTheScreen) {
    struct Road {
        char const* name;
        // The field typed into, on the screen.
        std::function<TextArea*(Screen&)> field;
        std::function<void(Screen&)> leave;
    };
    auto const composer = [](Screen& s) { return s.composer; };
    Road const roads[] = {
        {"the chat popped", composer, [](Screen& s) { EXPECT_EQ(s.chats->pop(), s.chat); }},
        {"the chat removed", composer, [](Screen& s) { EXPECT_TRUE(s.chats->remove(s.chat)); }},
        {"a page pushed over the chat", composer, [](Screen& s) { s.chats->push(new Page); }},
        {"the Contacts tab chosen", composer, [](Screen& s) { s.tabs.setActiveTab(s.contactsTab); }},
        {"the scene replaced", composer, [](Screen& s) { Application::instance()->setScene(&s.other); }},
        {"the sheet closed",
         [](Screen& s) {
             s.sheet.open();
             return s.sheetField;
         },
         [](Screen& s) { s.sheet.close(); }},
    };
    for (Road const& road : roads) {
        Screen screen;
        TextArea* field = road.field(screen);
        QSignalSpy changed(field, &AbstractTextControl::textChanged);
        field->requestFocus();
        field->type("See you at");
        ASSERT_EQ(changed.size(), 0) << road.name;

        road.leave(screen);
        EXPECT_FALSE(field->isFocused()) << road.name;
        ASSERT_EQ(changed.size(), 1) << road.name << ": committed before the road returns";
        EXPECT_EQ(changed[0][0].toString(), "See you at") << road.name;
    }
}

TEST(FocusFollowsScreenTest, WhatStaysOnTheScreenKeepsItsFocus) {
    Screen screen;
    // The tab in front chosen again: its chat stays.
    screen.composer->requestFocus();
    screen.tabs.setActiveTab(screen.chatsTab);
    EXPECT_TRUE(screen.composer->isFocused());

    // A page pushed with its field focused (a physical keyboard's chat) keeps it.
    TextArea* pushedField = nullptr;
    Page* pushed = pageWithField(&pushedField);
    pushedField->requestFocus();
    screen.chats->push(pushed);
    EXPECT_TRUE(pushedField->isFocused());
    EXPECT_FALSE(screen.composer->isFocused());

    // Another tab's page is not the one that leaves.
    screen.search->requestFocus();
    delete screen.chats->pop();
    EXPECT_TRUE(screen.search->isFocused());

    // Nothing typed since the last commit: leaving tells no change.
    QSignalSpy changed(screen.composer, &AbstractTextControl::textChanged);
    screen.composer->requestFocus();
    screen.chats->pop();
    EXPECT_FALSE(screen.composer->isFocused());
    EXPECT_EQ(changed.size(), 0);
}

// The window's focus is one control's: a field that takes it takes it from the one that had it,
// which commits what was typed there.
TEST(FocusFollowsScreenTest, AFieldTakesTheFocusFromTheOneThatHadIt) {
    Screen screen;
    screen.sheet.open();
    nextTurn();
    QSignalSpy changed(screen.composer, &AbstractTextControl::textChanged);
    screen.composer->requestFocus();
    screen.composer->type("See you at");
    screen.sheetField->requestFocus();
    EXPECT_TRUE(screen.sheetField->isFocused());
    EXPECT_FALSE(screen.composer->isFocused());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "See you at");
    // Given up, it is no one's until a control takes it again.
    screen.sheetField->loseFocus();
    screen.composer->requestFocus();
    EXPECT_TRUE(screen.composer->isFocused());
    EXPECT_FALSE(screen.sheetField->isFocused());
}

// Hidden, replaced, removed or covered, a field is no longer on the screen: on the next turn it
// gives up the focus, committing what was typed, and does not take it back when it shows again.
TEST(FocusFollowsScreenTest, AFieldHiddenReplacedRemovedOrCoveredGivesUpTheFocus) {
    struct Road {
        char const* name;
        // Takes the composer off the screen; the returned step puts it back.
        std::function<std::function<void()>(Screen&)> away;
    };
    auto const inputArea = [](Screen& s) { return static_cast<Container*>(s.composer->parent()); };
    Road const roads[] = {
        {"its input area hidden",
         [&](Screen& s) {
             Container* area = inputArea(s);
             area->setVisible(false);
             return std::function<void()>([area] { area->setVisible(true); });
         }},
        {"its input area replaced",
         [&](Screen& s) {
             auto* content = static_cast<Container*>(inputArea(s)->parent());
             Container* area = inputArea(s);
             content->replace(0, new Container);
             return std::function<void()>([content, area] {
                 delete content->at(0);
                 content->insert(0, area);
             });
         }},
        {"its input area removed",
         [&](Screen& s) {
             auto* content = static_cast<Container*>(inputArea(s)->parent());
             Container* area = inputArea(s);
             content->remove(area);
             return std::function<void()>([content, area] { content->add(area); });
         }},
        {"a sheet opened over it",
         [](Screen& s) {
             s.sheet.open();
             return std::function<void()>([&s] { s.sheet.close(); });
         }},
        {"a dialog opened over it",
         [](Screen&) {
             auto* dialog = new Dialog;
             dialog->setContent(new Container);
             dialog->open();
             return std::function<void()>([dialog] {
                 dialog->close();
                 delete dialog;
             });
         }},
        {"a system dialog shown over it",
         [](Screen&) {
             auto* dialog = new wm::system::SystemDialog;
             dialog->show();
             return std::function<void()>([dialog] {
                 dialog->cancel();
                 delete dialog;
             });
         }},
    };
    for (Road const& road : roads) {
        Screen screen;
        TextArea* field = screen.composer;
        QSignalSpy changed(field, &AbstractTextControl::textChanged);
        field->requestFocus();
        nextTurn();
        field->type("See you at");
        std::function<void()> const back = road.away(screen);
        nextTurn();
        EXPECT_FALSE(field->isFocused()) << road.name;
        ASSERT_EQ(changed.size(), 1) << road.name;
        EXPECT_EQ(changed[0][0].toString(), "See you at") << road.name;
        back();
        nextTurn();
        EXPECT_TRUE(Control::onScreen(field)) << road.name;
        EXPECT_FALSE(field->isFocused()) << road.name << ": as when a person tapped elsewhere";
        EXPECT_EQ(field->text(), "See you at") << road.name;
    }
}

// Where the tree puts a field: on the screen in the page its panes show, in the sheet or dialog in
// front; not under one, in a pane's page below its top, in another tab, or held aside.
TEST(FocusFollowsScreenTest, AFieldIsOnTheScreenWhereItsPanesAndTheOpenSheetsShowIt) {
    Screen screen;
    EXPECT_TRUE(Control::onScreen(screen.composer));
    EXPECT_FALSE(Control::onScreen(screen.search)) << "another tab's";
    EXPECT_FALSE(Control::onScreen(screen.sheetField)) << "a sheet not open";
    screen.sheet.open();
    EXPECT_TRUE(Control::onScreen(screen.sheetField));
    EXPECT_FALSE(Control::onScreen(screen.composer)) << "under the sheet";
    Sheet over;
    over.setContent(new Page);
    over.open();
    EXPECT_FALSE(Control::onScreen(screen.sheetField)) << "under a newer sheet";
    over.close();
    screen.sheet.close();
    screen.chats->push(new Page);
    EXPECT_FALSE(Control::onScreen(screen.composer)) << "below the pane's top";
    screen.tabs.setActiveTab(screen.contactsTab);
    EXPECT_TRUE(Control::onScreen(screen.search));
    QObject aside;
    auto* kept = new TextArea(&aside);
    EXPECT_FALSE(Control::onScreen(kept)) << "held by an object that draws nothing";
    nextTurn();
}

// A field focused while its page is being built, before it shows, keeps the focus: once it shows
// it is on the screen and follows it.
TEST(FocusFollowsScreenTest, AFieldFocusedBeforeItsPageShowsKeepsTheFocus) {
    Screen screen;
    TextArea* field = nullptr;
    Page* page = pageWithField(&field);
    field->requestFocus();
    nextTurn();
    EXPECT_TRUE(field->isFocused());
    screen.chats->push(page);
    nextTurn();
    EXPECT_TRUE(field->isFocused());
    screen.sheet.open();
    nextTurn();
    EXPECT_FALSE(field->isFocused());
    delete screen.chats->pop();
}

}  // namespace
