// What leaves the screen gives up its focus, as on a touch screen: a page popped, removed, covered
// by a pushed page, its tab left, the scene replaced, a sheet closed. A focused text control then
// commits what was typed (textChanged) before the road returns; what stays on the screen keeps it,
// until another control takes the focus from it.
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/tests/support.h"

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

TEST(FocusLeavesWithPageTest, AFocusedFieldCommitsWhatWasTypedWhenItsPageLeavesTheScreen) {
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

TEST(FocusLeavesWithPageTest, WhatStaysOnTheScreenKeepsItsFocus) {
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
TEST(FocusLeavesWithPageTest, AFieldTakesTheFocusFromTheOneThatHadIt) {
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

}  // namespace
