// A sheet filled past the screen in a scroll view, as a broadcast to a hundred is: a recipients
// field of 100 tokens, a message, a category drop-down of 20 options and Send. The finger (the
// driver's type and tap) and the window (a click and keys, Tab, the wheel, Page Down, End) reach
// each of them; the field taking the focus or being typed, and a drop-down just opened, come into
// view above the keyboard, as on a phone.
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/DriverCommands.h"
#include "platform/rillwork/driver/tests/NameCompletions.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

namespace te = wm::rillwork::tokenentry;

constexpr int st_tokens = 100;
constexpr int st_options = 20;

// Completions of a letter as a year's contacts give them: many more than the screen holds.
class ManyCompletions : public te::AbstractTokenHandler {
public:
    using AbstractTokenHandler::AbstractTokenHandler;
    void provideCompletions(te::TokenEntryEvent* event) override {
        QList<te::TokenData*> tokens;
        for (int i = 0; i < 30; ++i) {
            auto* token = new te::TokenData;
            token->setTitle(QString("%1ven %2").arg(event->query().toUpper()).arg(i + 1));
            token->setDescription(QString("PIN: e%1").arg(i, 7, 10, QChar('0')));
            tokens << token;
        }
        event->setReplyTokens(tokens, true);
    }
    te::TokenData* validateAndProvideToken(const QString&) override { return nullptr; }
};

class ScrollViewReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tabs = new TabbedPane;
        m_tabs->setShowTabsOnActionBar(true);
        auto* tab = new Tab;
        tab->setTitle("Chats");
        auto* pane = new NavigationPane;
        tab->setContent(pane);
        m_tabs->add(tab);
        auto* page = new Page;
        page->setObjectName("broadcastPage");
        m_view = new ScrollView;
        auto* column = new Container;
        m_entry = new te::TokenEntry;
        m_entry->setObjectName("tokenEntry");
        m_entry->setHintText("Contact name");
        m_entry->setTokenHandler(new tests::NameCompletions(m_entry));
        for (int i = 0; i < st_tokens; ++i) {
            auto* token = new te::TokenData;
            token->setTitle(QString("Guest %1").arg(i + 1));
            m_entry->addToken(token);
        }
        column->add(m_entry);
        m_message = new TextArea;
        m_message->setObjectName("message");
        m_message->setHintText("Message");
        column->add(m_message);
        m_category = new DropDown;
        m_category->setTitle("Category");
        for (int i = 0; i < st_options; ++i) {
            auto* option = new Option;
            option->setText(QString("Category %1").arg(i + 1));
            m_category->add(option);
        }
        m_category->setSelectedIndex(0);
        column->add(m_category);
        m_send = new Button;
        m_send->setText("Send");
        column->add(m_send);
        m_view->setContent(column);
        page->setContent(m_view);
        pane->push(page);
        Application::instance()->setScene(m_tabs);
        m_renderer.render();
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_tabs;
        tests::nextTurn();
    }
    // The keyboard settles, then the scene is drawn.
    void settle() {
        tests::nextTurn();
        m_renderer.render();
    }
    // What of the scroll view the screen shows: its viewport above the keyboard.
    QRect window() const {
        return m_renderer.rectOf(m_view) &
               QRect(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight - VirtualKeyboard::height());
    }
    bool inView(QObject const* object) const {
        QRect const drawn = m_renderer.rectOf(object);
        return !drawn.isNull() && window().contains(drawn);
    }
    QString run(QString const& cmd, QVariantMap more = {}) { return tests::runCommand(m_driver, cmd, more); }

    UiDriver m_driver{nullptr, false};
    SceneRenderer m_renderer;
    SceneInput m_input;
    TabbedPane* m_tabs = nullptr;
    ScrollView* m_view = nullptr;
    te::TokenEntry* m_entry = nullptr;
    TextArea* m_message = nullptr;
    DropDown* m_category = nullptr;
    Button* m_send = nullptr;
};

// The finger types a name, picks its completion, types the message, opens Category for its last
// option and taps Send, each where the view scrolls to it; the field typed shows above the keyboard.
TEST_F(ScrollViewReachTest, TheFingerTypesPicksChoosesAndSendsPastTheScreen) {
    QSignalSpy sent(m_send, &Button::clicked);
    ASSERT_EQ(run("type Contact name", {{"text", "Be"}}), "");
    settle();
    ASSERT_EQ(m_entry->completions().size(), 2);
    EXPECT_TRUE(inView(m_entry->completions().at(1))) << m_renderer.faults().join('\n').toStdString();
    EXPECT_TRUE(tests::listedControls(m_driver).contains("completion Ben Hill"));
    ASSERT_EQ(run("tap Ben Hill"), "");
    EXPECT_EQ(m_entry->tokens().size(), st_tokens + 1);
    // Typed on, its tokens taller than the screen: the line typed on shows above the keyboard.
    ASSERT_EQ(run("type Contact name", {{"text", "Ca"}}), "");
    settle();
    EXPECT_GT(VirtualKeyboard::height(), 0);
    EXPECT_GT(m_renderer.rectOf(m_entry).height(), window().height());
    EXPECT_EQ(m_renderer.faults().filter("under the keyboard").join('\n').toStdString(), "");
    ASSERT_EQ(run("type Message", {{"text", "To all of you"}}), "");
    settle();
    EXPECT_EQ(m_message->text(), "To all of you");
    EXPECT_GT(VirtualKeyboard::height(), 0);
    EXPECT_TRUE(inView(m_message));
    EXPECT_EQ(m_renderer.faults().join('\n').toStdString(), "");
    ASSERT_EQ(run("tap Category 20"), "");
    EXPECT_EQ(m_category->selectedIndex(), st_options - 1);
    ASSERT_EQ(run("tap Send"), "");
    EXPECT_EQ(sent.size(), 1);
}

// In the window: a click on the field and keys show its completions; Tab goes to the message,
// which comes into view above the keyboard; a click opens Category at its top, the wheel reaches
// its last option; Page Down and End reach Send, Home the top.
TEST_F(ScrollViewReachTest, TheWindowsClickKeysTabWheelAndPageDownReachEveryControl) {
    ASSERT_TRUE(m_input.tap(m_renderer, window().center()));
    settle();
    ASSERT_TRUE(m_input.tap(m_renderer, window().center()));
    m_input.key(Qt::Key_B, "b");
    m_renderer.render();
    ASSERT_EQ(m_entry->completions().size(), 2);
    for (te::TokenData* completion : m_entry->completions()) EXPECT_TRUE(inView(completion));
    EXPECT_TRUE(m_input.key(Qt::Key_Tab, "\t"));
    settle();
    EXPECT_TRUE(m_message->isFocused());
    EXPECT_TRUE(inView(m_message));
    EXPECT_EQ(m_renderer.faults().join('\n').toStdString(), "");
    // Home, which the field does not take, scrolls away from it; typing brings it back.
    EXPECT_FALSE(m_input.key(Qt::Key_Home, QString()));
    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_Home));
    m_renderer.render();
    EXPECT_FALSE(inView(m_message));
    EXPECT_TRUE(m_input.key(Qt::Key_A, "a"));
    m_renderer.render();
    EXPECT_TRUE(inView(m_message));
    // Shift+Tab goes back round to the recipients field.
    EXPECT_TRUE(m_input.key(Qt::Key_Backtab, QString()));
    settle();
    EXPECT_TRUE(m_entry->isFocused());
    m_entry->loseFocus();
    settle();
    EXPECT_EQ(VirtualKeyboard::height(), 0);

    // The wheel to the drop-down, a click opens it at its top.
    for (int turns = 0; turns < 100 && !inView(m_category); ++turns) {
        ASSERT_TRUE(m_input.scroll(m_renderer, window().center(), 3));
        m_renderer.render();
    }
    ASSERT_TRUE(inView(m_category));
    ASSERT_TRUE(m_input.tap(m_renderer, m_renderer.rectOf(m_category).topLeft() + QPoint(40, 20)));
    m_renderer.render();
    ASSERT_TRUE(m_category->isExpanded());
    EXPECT_TRUE(inView(m_category->at(0)));
    Option* last = m_category->at(st_options - 1);
    for (int turns = 0; turns < 100 && !inView(last); ++turns) {
        ASSERT_TRUE(m_input.scroll(m_renderer, window().center(), 1));
        m_renderer.render();
    }
    ASSERT_TRUE(inView(last));
    ASSERT_TRUE(m_input.tap(m_renderer, m_renderer.rectOf(last).center()));
    EXPECT_EQ(m_category->selectedIndex(), st_options - 1);

    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_Home));
    m_renderer.render();
    EXPECT_EQ(m_view->scrollPosition().y(), 0);
    int pages = 0;
    for (; pages < 20 && !inView(m_send); ++pages) {
        ASSERT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_PageDown));
        m_renderer.render();
    }
    EXPECT_TRUE(inView(m_send));
    EXPECT_GE(pages, 1);
    QSignalSpy sent(m_send, &Button::clicked);
    ASSERT_TRUE(m_input.tap(m_renderer, m_renderer.rectOf(m_send).center()));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_Home));
    m_renderer.render();
    EXPECT_FALSE(inView(m_send));
    EXPECT_TRUE(m_input.scrollKey(m_renderer, Qt::Key_End));
    m_renderer.render();
    EXPECT_TRUE(inView(m_send));
}

// A letter typed into the recipients field offers more completions than the room above the
// keyboard holds: the line typed on shows at the view's top, the first completions under it, and
// the rest are a swipe away; nothing of it is under the keyboard.
TEST_F(ScrollViewReachTest, ALetterWithMoreCompletionsThanTheRoomShowsTheLineTypedOn) {
    m_entry->setTokenHandler(new ManyCompletions(m_entry));
    ASSERT_EQ(run("type Contact name", {{"text", "s"}}), "");
    settle();
    ASSERT_EQ(m_entry->completions().size(), 30);
    EXPECT_GT(VirtualKeyboard::height(), 0);
    EXPECT_TRUE(inView(m_entry->completions().first()));
    EXPECT_FALSE(inView(m_entry->completions().last()));
    EXPECT_EQ(m_renderer.faults().filter("under the keyboard").join('\n').toStdString(), "");
    EXPECT_TRUE(tests::listedControls(m_driver).contains("completion Sven 30 / PIN: e0000029"));
}

}  // namespace
