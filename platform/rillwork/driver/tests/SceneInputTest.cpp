// A tap at a point of the drawn scene reaches the control drawn there, as the driver's tap would;
// keys reach the tapped text field; the wheel scrolls the list under the pointer.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextEditMenu.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/detail/SceneKeyboard.h"
#include "platform/rillwork/driver/tests/NameCompletions.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/Clipboard.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

template <class T>
T* named(T* object, QString const& name) {
    object->setObjectName(name);
    return object;
}

// Two tabs; the first holds a page with a list, a field, buttons (one disabled, one hidden), a
// drop-down, actions on the bar and in its overflow menu.
class SceneInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tabs = new TabbedPane;
        m_tabs->setShowTabsOnActionBar(true);
        for (QString name : {"chats", "contacts"}) {
            auto* tab = named(new Tab, name + "Tab");
            tab->setTitle(name == "chats" ? "Chats" : "Contacts");
            tab->setContent(new NavigationPane);
            m_tabs->add(tab);
        }
        m_page = named(new Page, "chatsPage");
        auto* content = new Container;
        auto* label = named(new Label, "title");
        label->setText("Recent chats");
        content->add(label);
        m_list = named(new ListView, "list");
        auto* model = new ArrayDataModel;
        for (int i = 0; i < 20; ++i) model->append(QString("Chat %1").arg(i));
        m_list->setDataModel(model);
        m_list->setPreferredHeight(400);
        content->add(m_list);
        m_field = named(new TextField, "input");
        content->add(m_field);
        m_button = named(new Button, "send");
        m_button->setText("Send");
        content->add(m_button);
        auto* disabled = named(new Button, "disabled");
        disabled->setText("Disabled");
        disabled->setEnabled(false);
        content->add(disabled);
        auto* hidden = named(new Button, "hidden");
        hidden->setText("Hidden");
        hidden->setVisible(false);
        content->add(hidden);
        m_drop = named(new DropDown, "drop");
        m_drop->setTitle("Colour");
        for (QString text : {"Red", "Green"}) {
            auto* option = named(new Option, text.toLower());
            option->setText(text);
            m_drop->add(option);
        }
        content->add(m_drop);
        m_page->setContent(content);
        for (QString title : {"Compose", "Find", "Settings", "Help"}) {
            auto* action = named(new ActionItem, title.toLower());
            action->setTitle(title);
            m_page->addAction(action, title == "Help" ? ActionBarPlacement::InOverflow : ActionBarPlacement::Default);
        }
        qobject_cast<NavigationPane*>(m_tabs->at(0)->content())->push(m_page);
        Application::instance()->setScene(m_tabs);
        m_renderer.render();
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_tabs;
    }
    QString at(QPoint const& point) {
        QObject* target = SceneInput::targetAt(m_renderer, point);
        return target ? target->objectName() : QString();
    }
    // Renders, then taps.
    bool tap(QPoint const& point) {
        m_renderer.render();
        return m_input.tap(m_renderer, point);
    }
    QPoint centre(QObject const* object) { return m_renderer.rectOf(object).center(); }

    SceneRenderer m_renderer;
    SceneInput m_input;
    TabbedPane* m_tabs = nullptr;
    Page* m_page = nullptr;
    ListView* m_list = nullptr;
    TextField* m_field = nullptr;
    Button* m_button = nullptr;
    DropDown* m_drop = nullptr;
};

// Scene points and what a tap there reaches: by object name, a list row by its title.
TEST_F(SceneInputTest, APointReachesTheTopmostControlDrawnThere) {
    struct Case {
        QPoint point;
        char const* reaches;
    } const cases[] = {
        {{100, 16}, ""},               // a label takes no taps
        {{360, 75}, "Chat 0"},         // a list row
        {{360, 160}, "Chat 1"},        //
        {{360, 428}, "Chat 4"},        // a row the list cuts, where it shows
        {{360, 440}, "input"},         // a text field
        {{60, 560}, "send"},           // a button
        {{400, 560}, ""},              // beside it
        {{85, 640}, ""},               // a disabled button
        {{360, 727}, "drop"},          // a drop-down
        {{360, 900}, ""},              // the page below its controls
        {{100, 1110}, "compose"},      // actions on the bar
        {{300, 1070}, "find"},         //
        {{540, 1160}, "settings"},     //
        {{684, 1110}, "chatsPage"},    // the overflow marker opens the page's menu
        {{180, 1200}, "chatsTab"},     // tabs, their whole slot
        {{700, 1275}, "contactsTab"},  //
    };
    for (Case const& c : cases) {
        QObject* target = SceneInput::targetAt(m_renderer, c.point);
        QString const name = !target                           ? QString()
                             : !target->objectName().isEmpty() ? target->objectName()
                                                               : target->property("title").toString();
        EXPECT_EQ(name.toStdString(), c.reaches) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(SceneInputTest, AnOpenDialogCoversThePage) {
    auto* dialog = named(new Dialog, "dialog");
    auto* ok = named(new Button, "ok");
    ok->setText("OK");
    dialog->setContent(ok);
    dialog->open();
    m_renderer.render();
    EXPECT_EQ(SceneInput::targetAt(m_renderer, {60, 560}), nullptr);
    EXPECT_EQ(SceneInput::targetAt(m_renderer, {180, 1200}), nullptr);
    EXPECT_EQ(SceneInput::targetAt(m_renderer, centre(ok)), ok);
    dialog->close();
    delete dialog;
}

TEST_F(SceneInputTest, TapsActAsTheDriversCommands) {
    QSignalSpy clicks(m_button, &Button::clicked);
    QSignalSpy rows(m_list, &ListView::triggered);
    EXPECT_TRUE(tap(centre(m_button)));
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(tap({360, 160}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().first().toList(), QVariantList{1});
    EXPECT_FALSE(tap({85, 640}));
    EXPECT_TRUE(tap({540, 1220}));
    EXPECT_EQ(m_tabs->activeTab(), m_tabs->at(1));
}

TEST_F(SceneInputTest, ADropDownOpensAndATappedOptionIsSelected) {
    EXPECT_TRUE(tap(centre(m_drop)));
    EXPECT_TRUE(m_drop->isExpanded());
    m_renderer.render();
    EXPECT_TRUE(tap(centre(m_drop->at(1))));
    EXPECT_EQ(m_drop->selectedIndex(), 1);
    EXPECT_FALSE(m_drop->isExpanded());
}

TEST_F(SceneInputTest, TheOverflowMenuListsWhatTheBarDoesNotShow) {
    auto* help = m_page->findChild<ActionItem*>("help");
    QSignalSpy triggers(help, &ActionItem::triggered);
    EXPECT_TRUE(tap({684, 1110}));
    auto const menu = m_input.menu();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu.first().first, help);
    EXPECT_TRUE(tap(menu.first().second.center()));
    EXPECT_EQ(triggers.size(), 1);
    EXPECT_TRUE(m_input.menu().isEmpty());
    // A tap beside an open menu closes it and reaches nothing.
    QSignalSpy clicks(m_button, &Button::clicked);
    EXPECT_TRUE(tap({684, 1110}));
    EXPECT_TRUE(tap(centre(m_button)));
    EXPECT_TRUE(m_input.menu().isEmpty());
    EXPECT_EQ(clicks.size(), 0);
}

TEST_F(SceneInputTest, KeysGoToTheTappedFieldAndReturnSubmitsIt) {
    EXPECT_FALSE(m_input.key(Qt::Key_H, "h"));
    EXPECT_TRUE(tap(centre(m_field)));
    EXPECT_TRUE(m_field->isFocused());
    QSignalSpy submits(m_field->input(), &TextInputProperties::submitted);
    struct Key {
        int key;
        char const* text;
        char const* after;
    } const keys[] = {
        {Qt::Key_H, "h", "h"},           {Qt::Key_I, "i", "hi"},     {Qt::Key_Exclam, "!", "hi!"},
        {Qt::Key_Backspace, "\b", "hi"}, {Qt::Key_Shift, "", "hi"},  {Qt::Key_Left, "", "hi"},
        {Qt::Key_O, "o", "hoi"},         {Qt::Key_Right, "", "hoi"}, {Qt::Key_Backspace, "\b", "ho"},
    };
    for (Key const& key : keys) {
        m_input.key(key.key, key.text);
        EXPECT_EQ(m_field->text().toStdString(), key.after) << key.key;
    }
    EXPECT_TRUE(m_input.key(Qt::Key_Return, "\r"));
    EXPECT_EQ(submits.size(), 1);
}

// A tapped field brings the keyboard up: its keys type into the field, and a tap on it reaches
// nothing under it.
TEST_F(SceneInputTest, ATappedFieldBringsUpTheKeyboardWhoseKeysTypeIntoIt) {
    EXPECT_TRUE(tap(centre(m_field)));
    tests::nextTurn();
    m_renderer.render();
    QRect const area = m_renderer.keyboardArea();
    ASSERT_FALSE(area.isEmpty());
    QList<detail::KeyboardKey> const keys = detail::keyboardKeys(area);
    auto const press = [&](QString const& label) {
        for (detail::KeyboardKey const& key : keys)
            if (key.label == label) return tap(key.rect.center());
        ADD_FAILURE() << "no key " << label.toStdString();
        return false;
    };
    for (QString label : {"h", "i", "space", "t", "⌫", "o", "⇧"}) EXPECT_TRUE(press(label));
    EXPECT_EQ(m_field->text(), "hi o");
    EXPECT_EQ(SceneInput::targetAt(m_renderer, area.center()), nullptr);
    QSignalSpy submits(m_field->input(), &TextInputProperties::submitted);
    EXPECT_TRUE(press("⏎"));
    EXPECT_EQ(submits.size(), 1);
    m_field->loseFocus();
    tests::nextTurn();
}

// A drop-down that opens takes the focus, as a picker does: the keyboard goes down and shows its
// options.
TEST_F(SceneInputTest, ADropDownOpenedWhileAFieldIsTypedLowersTheKeyboard) {
    auto* page = new Page;
    auto* content = new Container;
    auto* field = new TextField;
    content->add(field);
    auto* drop = new DropDown;
    drop->setTitle("Category");
    for (QString text : {"Family", "Work"}) {
        auto* option = new Option;
        option->setText(text);
        drop->add(option);
    }
    content->add(drop);
    page->setContent(content);
    qobject_cast<NavigationPane*>(m_tabs->at(0)->content())->push(page);
    EXPECT_TRUE(tap(centre(field)));
    tests::nextTurn();
    m_renderer.render();
    ASSERT_FALSE(m_renderer.keyboardArea().isEmpty());
    EXPECT_TRUE(tap(centre(drop)));
    tests::nextTurn();
    m_renderer.render();
    EXPECT_TRUE(drop->isExpanded());
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(m_renderer.keyboardArea().isEmpty());
    EXPECT_TRUE(tap(centre(field)));
    tests::nextTurn();
    m_renderer.render();
    EXPECT_FALSE(m_renderer.keyboardArea().isEmpty());
    field->loseFocus();
    tests::nextTurn();
}

// A focused field is outlined unless its document turned the highlight off, and shows where typing
// goes: the cursor's line moves as the cursor does.
TEST_F(SceneInputTest, AFocusedFieldIsOutlinedAndShowsItsCursor) {
    auto const accentIn = [&](QRect const& rect) {
        QImage const picture = m_renderer.render();
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += QColor(picture.pixel(x, y)) == detail::look::accent;
        return count;
    };
    m_field->setText("wide words here");
    QRect const box = m_renderer.rectOf(m_field);
    QRect const edge(box.left() + 4, box.top() + 6, box.width() - 8, 4);
    EXPECT_EQ(accentIn(edge), 0);
    EXPECT_TRUE(tap(centre(m_field)));
    EXPECT_GT(accentIn(edge), box.width() / 2);
    m_field->setFocusHighlightEnabled(false);
    EXPECT_EQ(accentIn(edge), 0);
    // The cursor at the end, then at the start: its line goes with it.
    QRect const start(box.left() + 14, box.top() + 14, 12, box.height() - 28);
    EXPECT_EQ(accentIn(start), 0);
    m_field->editor()->setCursorPosition(0);
    EXPECT_GT(accentIn(start), 10);
}

// A field holding more than it shows draws, while it is typed into, the text around its cursor: a
// field of one line the characters that fit, a text area at its largest the lines that do; the
// rest is out of sight, not cut to an ellipsis. Left, a field shows its start.
TEST_F(SceneInputTest, AFieldBeingTypedShowsTheTextAroundItsCursor) {
    auto* area = named(new TextArea, "area");
    area->setMaxHeight(150);
    qobject_cast<Container*>(m_page->content())->insert(0, area);
    QStringList words;
    for (int i = 1; i <= 80; ++i) words << QString("w%1").arg(i);
    QString const text = words.join(' ');
    auto const shown = [&](QObject const* field) {
        m_renderer.render();
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.node == field && item.kind == detail::DrawnItem::Text) return item;
        ADD_FAILURE() << "no text drawn";
        return detail::DrawnItem();
    };
    for (AbstractTextControl* field :
         {static_cast<AbstractTextControl*>(m_field), static_cast<AbstractTextControl*>(area)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setText(text);
        EXPECT_TRUE(shown(field).elided);
        EXPECT_TRUE(shown(field).shown.startsWith("w1 w2"));
        EXPECT_TRUE(tap(centre(field)));
        // The cursor at the end: what was typed last shows.
        detail::DrawnItem const end = shown(field);
        EXPECT_FALSE(end.elided);
        EXPECT_TRUE(end.shown.endsWith("w79 w80")) << end.shown.toStdString();
        EXPECT_FALSE(end.shown.contains("w1 ")) << end.shown.toStdString();
        QStringList const cut = m_renderer.faults().filter(QRegularExpression("^(cut|off screen|under the keyboard)"));
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        // At its start, the start shows; in the middle, the middle.
        field->editor()->setCursorPosition(0);
        EXPECT_TRUE(shown(field).shown.startsWith("w1 w2"));
        field->editor()->setCursorPosition(int(text.indexOf("w40")) + 3);
        EXPECT_TRUE(shown(field).shown.contains("w40"));
        field->loseFocus();
    }
    tests::nextTurn();
}

// A long press on a field focuses it and opens its menu over it while the clipboard holds a text:
// its Paste puts the text in and closes it, a tap elsewhere closes it; Ctrl+V pastes too.
TEST_F(SceneInputTest, ALongPressOnAFieldOffersPasteAndCtrlVPastes) {
    wm::system::Clipboard clipboard;
    clipboard.clear();
    m_renderer.render();
    EXPECT_FALSE(m_input.longPress(m_renderer, centre(m_field)));
    EXPECT_FALSE(m_input.paste());
    clipboard.insert("text/plain", "lake");
    // Not on what is no field.
    EXPECT_FALSE(m_input.longPress(m_renderer, centre(m_button)));
    ASSERT_TRUE(m_input.longPress(m_renderer, centre(m_field)));
    EXPECT_TRUE(m_field->isFocused());
    m_renderer.render();
    ActionItem* paste = TextEditMenu::instance()->pasteAction();
    QRect const offered = m_renderer.rectOf(paste);
    ASSERT_FALSE(offered.isEmpty());
    // Over the field, above it.
    EXPECT_LT(offered.bottom(), m_renderer.rectOf(m_field).top());
    EXPECT_TRUE(tap(offered.center()));
    EXPECT_EQ(m_field->text(), "lake");
    EXPECT_EQ(TextEditMenu::instance()->field(), nullptr);
    // Opened again, a tap on another control closes it.
    ASSERT_TRUE(m_input.longPress(m_renderer, centre(m_field)));
    EXPECT_TRUE(tap(centre(m_button)));
    m_renderer.render();
    EXPECT_TRUE(m_renderer.rectOf(paste).isNull());
    EXPECT_TRUE(m_input.paste());
    EXPECT_EQ(m_field->text(), "lakelake");
    clipboard.clear();
    m_field->loseFocus();
    tests::nextTurn();
}

namespace te = wm::rillwork::tokenentry;

// A tap on a recipients field gives it the keys; what is typed shows its completions under it, and a
// tap on one makes it a token.
TEST_F(SceneInputTest, KeysGoToATappedRecipientsFieldAndATapPicksACompletion) {
    auto* entry = named(new te::TokenEntry, "recipients");
    entry->setTokenHandler(new tests::NameCompletions(entry));
    qobject_cast<Container*>(m_page->content())->insert(0, entry);
    EXPECT_TRUE(tap(centre(entry)));
    for (char const* key : {"b", "e", "x"}) m_input.key(Qt::Key_A, key);
    EXPECT_EQ(entry->query(), "bex");
    EXPECT_TRUE(entry->completions().isEmpty());
    m_input.key(Qt::Key_Backspace, "\b");
    ASSERT_EQ(entry->completions().size(), 2);
    EXPECT_FALSE(m_input.key(Qt::Key_Return, "\r"));
    m_renderer.render();
    QRect const offered = m_renderer.rectOf(entry->completions().at(1));
    ASSERT_FALSE(offered.isNull());
    EXPECT_GT(m_renderer.rectOf(entry).height(), offered.height() * 2);
    EXPECT_TRUE(tap(offered.center()));
    ASSERT_EQ(entry->tokens().size(), 1);
    EXPECT_EQ(entry->tokens()[0]->title(), "Ben Hill");
    EXPECT_TRUE(entry->query().isEmpty());
    m_renderer.render();
    EXPECT_FALSE(m_renderer.rectOf(entry->tokens()[0]).isNull());
}

// A completion with a picture shows it before its name; one whose file is gone shows where it was.
TEST_F(SceneInputTest, ACompletionShowsItsPictureBeforeItsName) {
    QTemporaryDir dir;
    QString const file = dir.filePath("bea.png");
    QImage face(32, 32, QImage::Format_RGB32);
    face.fill(Qt::red);
    ASSERT_TRUE(face.save(file));
    auto* entry = named(new te::TokenEntry, "recipients");
    auto* handler = new tests::NameCompletions(entry);
    entry->setTokenHandler(handler);
    qobject_cast<Container*>(m_page->content())->insert(0, entry);
    for (QString const& shown : {file, dir.filePath("gone.png")}) {
        SCOPED_TRACE(shown.toStdString());
        handler->picture = QUrl::fromLocalFile(shown);
        entry->typeQuery("b");
        ASSERT_EQ(entry->completions().size(), 2);
        m_renderer.render();
        te::TokenData* bea = entry->completions().at(0);
        QRect picture, name;
        bool missing = false;
        for (detail::DrawnItem const& item : m_renderer.items()) {
            if (item.node != bea) continue;
            if (item.file == shown) {
                picture = item.rect;
                missing = item.placeholder;
            }
            if (item.shown == "Bea Lake") name = item.rect;
        }
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(missing, shown != file);
        EXPECT_GE(picture.height(), 48);
        EXPECT_TRUE(m_renderer.rectOf(bea).contains(picture));
        EXPECT_GT(name.left(), picture.right());
        entry->typeQuery("");
    }
}

// Tabs kept off the bars are reached through the tab menu on the first page's bar: it opens the
// sidebar, which back closes and whose tab a tap shows.
TEST_F(SceneInputTest, TabsInTheSidebarAreReachedThroughTheTabMenu) {
    m_tabs->setShowTabsOnActionBar(false);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.rectOf(m_tabs->at(1)).isNull()) << "no tab bar";
    QRect const menu = m_renderer.rectOf(m_tabs);
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu.bottom(), SceneRenderer::frameHeight - 1);
    EXPECT_EQ(m_renderer.rectOf(m_page).bottom(), SceneRenderer::frameHeight - 1) << "the page has the frame";
    EXPECT_FALSE(m_renderer.faults().join('\n').contains("Tab")) << m_renderer.faults().join('\n').toStdString();
    EXPECT_TRUE(tap(menu.center()));
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::VisibleFull));
    m_renderer.render();
    EXPECT_TRUE(m_renderer.rectOf(m_list).isNull()) << "the sidebar covers the page";
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    // Back closes it; the tab menu opens it again, and a tab picked there shows.
    EXPECT_TRUE(m_input.key(Qt::Key_Escape, QString()));
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::Hidden));
    EXPECT_TRUE(tap(menu.center()));
    m_renderer.render();
    EXPECT_TRUE(tap(centre(m_tabs->at(1))));
    EXPECT_EQ(m_tabs->activeTab(), m_tabs->at(1));
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::Hidden));
}

// More tabs on the bar than fit: the bar shows the first beside a tab menu, which says when a tab
// it holds has something new; a tap on it opens the sidebar of every tab and tells the pane, which
// hears again when a tab picked there shows (and takes the bar's last slot) and the sidebar closes.
TEST_F(SceneInputTest, TabsTheBarHasNoRoomForAreReachedThroughItsTabMenu) {
    for (QString title : {"Groups", "Updates", "Channels", "Invites"}) {
        auto* tab = new Tab;
        tab->setTitle(title);
        tab->setContent(new NavigationPane);
        m_tabs->add(tab);
    }
    ASSERT_EQ(m_tabs->count(), 6);
    QSignalSpy told(m_tabs, &TabbedPane::sidebarStateChanged);
    m_renderer.render();
    Tab* const invites = m_tabs->at(5);
    EXPECT_EQ(SceneRenderer::barTabs(m_tabs),
              QList<Tab*>({m_tabs->at(0), m_tabs->at(1), m_tabs->at(2), m_tabs->at(3)}));
    EXPECT_TRUE(m_renderer.rectOf(invites).isNull());
    QRect const menu = m_renderer.rectOf(m_tabs);
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu.bottom(), SceneRenderer::frameHeight - 1);
    EXPECT_LT(menu.right(), m_renderer.rectOf(m_tabs->at(0)).left());
    // What a tab in the menu has new shows on the menu, in the marker's orange (and, the sidebar
    // open, on the tab's row).
    auto const marked = [&] {
        QImage const image = m_renderer.render();
        QRect const at = m_tabs->sidebarState() == SidebarState::Hidden ? menu : m_renderer.rectOf(m_tabs->at(5));
        int count = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                count += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).blue() < 60;
        return count > 50;
    };
    EXPECT_FALSE(marked());
    invites->setNewContentAvailable(true);
    EXPECT_TRUE(marked());
    EXPECT_TRUE(tap(menu.center()));
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::VisibleFull));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.last().first().value<SidebarState::Type>(), SidebarState::VisibleFull);
    EXPECT_TRUE(marked()) << "the menu's marker is its tab's in the sidebar";
    EXPECT_TRUE(m_renderer.rectOf(m_list).isNull()) << "the sidebar covers the page";
    for (int i = 0; i < m_tabs->count(); ++i) EXPECT_FALSE(m_renderer.rectOf(m_tabs->at(i)).isNull()) << i;
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    EXPECT_TRUE(tap(centre(invites)));
    EXPECT_EQ(m_tabs->activeTab(), invites);
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::Hidden));
    EXPECT_EQ(told.size(), 2);
    m_renderer.render();
    EXPECT_EQ(SceneRenderer::barTabs(m_tabs).last(), invites) << "the tab shown takes the last slot";
    EXPECT_FALSE(m_renderer.rectOf(invites).isNull());
    // Back closes the sidebar as it closes the tab menu's.
    EXPECT_TRUE(tap(menu.center()));
    EXPECT_TRUE(m_input.key(Qt::Key_Escape, QString()));
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::Hidden));
    EXPECT_EQ(m_tabs->activeTab(), invites);
}

TEST_F(SceneInputTest, EscapeGoesBack) {
    auto* pane = qobject_cast<NavigationPane*>(m_tabs->at(0)->content());
    pane->push(new Page);
    EXPECT_TRUE(m_input.key(Qt::Key_Escape, QString()));
    EXPECT_EQ(pane->count(), 1);
    EXPECT_FALSE(m_input.key(Qt::Key_Escape, QString()));
}

// Keys typed into a chat's field are committed when Escape takes the chat away, or a tab leaves
// it; back on it, keys reach the field once it is tapped again, as the keyboard comes back.
TEST_F(SceneInputTest, WhatIsTypedIsCommittedWhenItsPageLeavesAndTheFieldWaitsForATapBack) {
    auto* pane = qobject_cast<NavigationPane*>(m_tabs->at(0)->content());
    auto* chat = new Page;
    auto* content = new Container;
    auto* composer = named(new TextArea, "composer");
    content->add(composer);
    chat->setContent(content);
    pane->push(chat);
    QSignalSpy committed(composer, &AbstractTextControl::textChanged);
    EXPECT_TRUE(tap(centre(composer)));
    for (char const* key : {"h", "i"}) m_input.key(Qt::Key_A, key);
    EXPECT_EQ(committed.size(), 0);

    m_tabs->setActiveTab(m_tabs->at(1));
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed[0][0].toString(), "hi");
    m_tabs->setActiveTab(m_tabs->at(0));
    EXPECT_FALSE(m_input.key(Qt::Key_Exclam, "!"));
    EXPECT_EQ(composer->text(), "hi");
    EXPECT_TRUE(tap(centre(composer)));
    EXPECT_TRUE(m_input.key(Qt::Key_Exclam, "!"));

    EXPECT_TRUE(m_input.key(Qt::Key_Escape, QString()));
    EXPECT_EQ(pane->top(), m_page);
    ASSERT_EQ(committed.size(), 2);
    EXPECT_EQ(committed[1][0].toString(), "hi!");
    delete chat;
}

// The bar's back of a page without a back button of its own goes back, as Escape does; the page's
// own back button is its action.
TEST_F(SceneInputTest, ATapOnTheBarsBackGoesBack) {
    auto* pane = qobject_cast<NavigationPane*>(m_tabs->at(0)->content());
    for (bool own : {false, true}) {
        auto* chat = new Page;
        chat->setContent(new Container);
        auto* back = own ? new ActionItem : nullptr;
        if (own) chat->setNavigationBackButton(back);
        QSignalSpy* triggered = own ? new QSignalSpy(back, &ActionItem::triggered) : nullptr;
        pane->push(chat);
        m_renderer.render();
        QRect drawn;
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.shown.startsWith("‹ ")) drawn = item.rect;
        ASSERT_FALSE(drawn.isNull()) << own;
        EXPECT_TRUE(tap(drawn.center())) << own;
        if (own) {
            EXPECT_EQ(triggered->size(), 1);
            EXPECT_EQ(pane->top(), chat) << "the page's own back decides";
            pane->pop();
        }
        EXPECT_EQ(pane->top(), m_page) << own;
        delete triggered;
        delete chat;
    }
}

TEST_F(SceneInputTest, TheWheelScrollsTheListUnderThePointerByRows) {
    // Rows 0 to 3 show whole; one row down shows row 4 at the bottom.
    EXPECT_TRUE(m_input.scroll(m_renderer, {360, 160}, 1));
    EXPECT_EQ(m_list->lastScrollTarget().toList(), QVariantList{4});
    m_renderer.render();
    EXPECT_EQ(SceneInput::targetAt(m_renderer, {360, 420})->property("title").toString(), "Chat 4");
    EXPECT_TRUE(m_input.scroll(m_renderer, {360, 160}, 3));
    EXPECT_EQ(m_list->lastScrollTarget().toList(), QVariantList{7});
    m_renderer.render();
    EXPECT_TRUE(m_input.scroll(m_renderer, {360, 160}, -10));
    EXPECT_EQ(m_list->lastScrollTarget().toInt(), ScrollPosition::Beginning);
    EXPECT_FALSE(m_input.scroll(m_renderer, {60, 560}, 1));
}

}  // namespace

// On a list of two thousand rows the wheel, Page Down and Page Up, Home and End reach its last row
// and its first.
TEST_F(SceneInputTest, TheWheelAndTheKeysReachTheLastRowOfALongListAndItsFirst) {
    auto* model = new ArrayDataModel;
    for (int i = 0; i < 2000; ++i) model->append(QString("Chat %1").arg(i));
    m_list->setDataModel(model);
    m_renderer.render();
    QRect const view = m_renderer.rectOf(m_list);
    auto const lastDrawn = [&] {
        QList<QPair<int, QRect>> const rows = SceneInput::drawnRows(m_renderer, m_list);
        return rows.isEmpty() ? -1 : rows.last().first;
    };
    // The wheel, a hundred rows a turn.
    for (int turns = 0; turns < 30 && lastDrawn() < 1999; ++turns) {
        ASSERT_TRUE(m_input.scroll(m_renderer, view.center(), 100));
        m_renderer.render();
    }
    EXPECT_EQ(lastDrawn(), 1999);
    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_Home));
    m_renderer.render();
    EXPECT_EQ(SceneInput::drawnRows(m_renderer, m_list).first().first, 0);
    // Page Down, a screen at a time, to the end; Page Up back.
    int pages = 0;
    for (; pages < 1000 && lastDrawn() < 1999; ++pages) {
        ASSERT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_PageDown));
        m_renderer.render();
    }
    EXPECT_EQ(lastDrawn(), 1999);
    EXPECT_GT(pages, 100);
    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_PageUp));
    m_renderer.render();
    EXPECT_LT(lastDrawn(), 1999);
    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_End));
    m_renderer.render();
    EXPECT_EQ(lastDrawn(), 1999);
    EXPECT_EQ(m_renderer.rectOf(m_list->rowAt({1999})).bottom(), view.bottom());
    EXPECT_FALSE(m_input.scrollKey(m_renderer, Qt::Key_A));
}
