// A recipients field as a finger uses it: its add button at the end of the line typed on tells the
// handler contactPickerTapped(); a long press on a token tells it tokenLongPressed() and shows the
// token's menu (the handler's actions, then Remove), whose actions `controls` lists and the finger
// presses; a field that is not editable shows its tokens alone, takes no tap and offers no Remove.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/DriverCommands.h"
#include "platform/rillwork/driver/tests/NameCompletions.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

namespace te = wm::rillwork::tokenentry;

// Completes names, and notes what the entry tells it; a long press offers Call and Email on each
// token.
class Recipients : public tests::NameCompletions {
public:
    using NameCompletions::NameCompletions;
    int pickerTaps = 0;
    QStringList pressed;
    QStringList acted;
    void contactPickerTapped() override { ++pickerTaps; }
    void tokenLongPressed(te::TokenData* token) override { pressed << token->title(); }
    ActionSet* provideActionSet(te::TokenData* token) override {
        auto* set = new ActionSet;
        for (QString title : {"Call", "Email"}) {
            auto* action = new ActionItem;
            action->setTitle(title);
            QString const name = token->title();
            QObject::connect(action, &ActionItem::triggered, [this, title, name] { acted << title + " " + name; });
            set->add(action);
        }
        return set;
    }
};

class TokenEntryFingerTest : public ::testing::Test {
public:
    void SetUp() override {
        m_pane = new NavigationPane;
        auto* page = new Page;
        auto* content = new Container;
        page->setContent(content);
        m_pane->push(page);
        m_entry = new te::TokenEntry;
        m_entry->setObjectName("recipients");
        m_entry->setHintText("Contact name");
        m_recipients = new Recipients(m_entry);
        m_entry->setTokenHandler(m_recipients);
        content->add(m_entry);
        auto* message = new TextArea;
        message->setHintText("Message");
        content->add(message);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }
    QString run(QString const& cmd, QVariantMap more = {}) { return tests::runCommand(m_driver, cmd, more); }
    te::TokenData* add(QString const& title) {
        auto* token = new te::TokenData;
        token->setTitle(title);
        m_entry->addToken(token);
        return token;
    }
    QStringList listed() { return tests::listedControls(m_driver); }
    // Acts on the control `controls` lists under that label; the error text.
    QString act(QString const& label) {
        int const index = listed().indexOf(label);
        if (index < 0) return "not listed: " + label;
        return run("act " + QString::number(index));
    }
    QRect drawn(QObject const* node) {
        m_renderer.render();
        return m_renderer.rectOf(node);
    }

    UiDriver m_driver{nullptr, false};
    SceneRenderer m_renderer;
    NavigationPane* m_pane = nullptr;
    te::TokenEntry* m_entry = nullptr;
    Recipients* m_recipients = nullptr;
};

// The add button closes the line typed on, and a tap on it, as a finger gives it, opens the page's
// picker through the handler; the line's box ends before it.
TEST_F(TokenEntryFingerTest, TheAddButtonEndsTheLineAndATapTellsTheHandler) {
    add("Bea Lake");
    QRect const button = drawn(m_entry->addButton());
    QRect const entry = m_renderer.rectOf(m_entry);
    ASSERT_FALSE(button.isNull());
    EXPECT_TRUE(entry.contains(button));
    EXPECT_GE(button.width(), 64);
    EXPECT_EQ(button.height(), button.width());
    EXPECT_GT(button.left(), entry.center().x()) << "at the line's end";
    EXPECT_GT(button.top(), m_renderer.rectOf(m_entry->tokens().first()).bottom()) << "on the line under the tokens";
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    EXPECT_TRUE(listed().contains("button +"));
    EXPECT_EQ(run("tap +"), "");
    EXPECT_EQ(m_recipients->pickerTaps, 1);
    // The window's click does the same.
    SceneInput input;
    EXPECT_TRUE(input.tap(m_renderer, button.center()));
    EXPECT_EQ(m_recipients->pickerTaps, 2);
    // A tap on the line beside it focuses the field instead.
    EXPECT_TRUE(input.tap(m_renderer, QPoint(entry.left() + 40, button.center().y())));
    EXPECT_EQ(m_recipients->pickerTaps, 2);
    EXPECT_TRUE(m_entry->isFocused());
}

// A long press on a token tells the handler and shows the token's menu under its line: the
// handler's actions, then Remove. `controls` lists each token's; acting on one presses the token
// long and then the action, and the menu closes.
TEST_F(TokenEntryFingerTest, ALongPressShowsTheTokensMenuWhoseActionsTheFingerPresses) {
    te::TokenData* bea = add("Bea Lake");
    add("Ben Hill");
    int removed = 0;
    QObject::connect(m_entry, &te::TokenEntry::tokenRemoved, [&removed] { ++removed; });
    QStringList const all = listed();
    for (char const* offered : {"context Bea Lake: Call", "context Bea Lake: Email", "context Bea Lake: Remove",
                                "context Ben Hill: Call", "context Ben Hill: Remove"})
        EXPECT_TRUE(all.contains(offered)) << offered << "\n" << all.join('\n').toStdString();
    EXPECT_TRUE(m_recipients->pressed.isEmpty()) << "listing presses nothing";

    EXPECT_EQ(act("context Bea Lake: Email"), "");
    EXPECT_EQ(m_recipients->pressed, QStringList{"Bea Lake"});
    EXPECT_EQ(m_recipients->acted, QStringList{"Email Bea Lake"});
    EXPECT_EQ(m_entry->menuToken(), nullptr) << "the action closed the menu";

    // Held on the token, the finger opens its menu: drawn under the token's line, over what follows.
    SceneInput input;
    m_renderer.render();
    ASSERT_TRUE(input.longPress(m_renderer, m_renderer.rectOf(bea).center()));
    ASSERT_EQ(m_entry->menuToken(), bea);
    QList<AbstractActionItem*> const menu = m_entry->menu();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu.last()->title(), "Remove");
    m_renderer.render();
    QRect const chip = m_renderer.rectOf(bea);
    QRect previous = chip;
    for (AbstractActionItem* action : menu) {
        QRect const row = m_renderer.rectOf(action);
        ASSERT_FALSE(row.isNull()) << action->title().toStdString();
        EXPECT_GT(row.top(), previous.bottom() - 1) << action->title().toStdString();
        EXPECT_EQ(SceneInput::targetAt(m_renderer, row.center()), action);
        previous = row;
    }
    EXPECT_LT(previous.bottom(), m_renderer.rectOf(m_entry->addButton()).top()) << "the typing line comes after";
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    EXPECT_TRUE(listed().contains("context Bea Lake: Call")) << "the shown menu's actions";
    // A tap elsewhere closes it and does nothing else.
    EXPECT_TRUE(input.tap(m_renderer, m_renderer.rectOf(m_entry->addButton()).center()));
    EXPECT_EQ(m_entry->menuToken(), nullptr);
    EXPECT_EQ(m_recipients->pickerTaps, 0);

    EXPECT_EQ(act("context Ben Hill: Remove"), "");
    ASSERT_EQ(removed, 1);
    EXPECT_EQ(m_entry->tokens(), QList<te::TokenData*>{bea});
    EXPECT_EQ(m_recipients->pressed, (QStringList{"Bea Lake", "Bea Lake", "Ben Hill"}));
}

// A menu left open on a page that is no longer in front takes no tap there: the page over it gets it.
TEST_F(TokenEntryFingerTest, AMenuLeftBehindTakesNoTapFromThePageInFront) {
    te::TokenData* bea = add("Bea Lake");
    ASSERT_TRUE(m_entry->longPress(bea));
    auto* over = new Page;
    auto* content = new Container;
    auto* ok = new Button;
    ok->setText("OK");
    content->add(ok);
    over->setContent(content);
    m_pane->push(over);
    int clicks = 0;
    QObject::connect(ok, &Button::clicked, [&clicks] { ++clicks; });
    SceneInput input;
    QRect const button = drawn(ok);
    ASSERT_FALSE(button.isNull());
    EXPECT_TRUE(input.tap(m_renderer, button.center()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_entry->menuToken(), nullptr);
}

// A field that is not editable (an invitation's preset recipient) shows its tokens alone: no line
// to type on, no add button, no Remove; a tap on it reaches nothing and typing is refused, and the
// layout check has nothing to say of it. Its tokens' own actions stay.
TEST_F(TokenEntryFingerTest, AFieldThatIsNotEditableShowsItsTokensAlone) {
    te::TokenData* bea = add("Bea Lake");
    QRect const editable = drawn(m_entry);
    m_entry->setEditable(false);
    QRect const shown = drawn(m_entry);
    EXPECT_LT(shown.height(), editable.height());
    EXPECT_TRUE(m_renderer.rectOf(m_entry->addButton()).isNull());
    EXPECT_TRUE(shown.contains(m_renderer.rectOf(bea)));
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    QStringList const all = listed();
    EXPECT_FALSE(all.contains("button +"));
    EXPECT_FALSE(all.contains("field Contact name"));
    EXPECT_FALSE(all.contains("context Bea Lake: Remove"));
    EXPECT_TRUE(all.contains("context Bea Lake: Call"));
    EXPECT_NE(run("tap +"), "");
    EXPECT_NE(run("type recipients", {{"text", "Ben"}}), "");
    EXPECT_EQ(m_entry->query(), "");
    EXPECT_FALSE(m_entry->isFocused());
    EXPECT_EQ(m_recipients->pickerTaps, 0);
    EXPECT_EQ(act("context Bea Lake: Call"), "");
    EXPECT_EQ(m_recipients->acted, QStringList{"Call Bea Lake"});
    EXPECT_EQ(m_entry->tokens().size(), 1);
    // Given the focus by the page, it brings up no keyboard.
    m_entry->requestFocus();
    tests::nextTurn();
    EXPECT_EQ(VirtualKeyboard::height(), 0);
    m_entry->loseFocus();
}

// A look at the field with many tokens, a token's menu open, and the add button: the picture a
// person checks (RILLWORK_TEST_PICTURES=DIR keeps it there).
TEST_F(TokenEntryFingerTest, TheFieldIsDrawnWithATokensMenuOpen) {
    QList<te::TokenData*> tokens;
    for (QString name : {"Bea Lake", "Ben Hill", "Cara Stone", "Dan Wood", "Eve Marsh", "Finn Reed", "Gail Brook"})
        tokens << add(name);
    ASSERT_TRUE(m_entry->longPress(tokens.at(2)));
    QTemporaryDir dir;
    QString const folder = qEnvironmentVariableIsSet("RILLWORK_TEST_PICTURES")
                               ? qEnvironmentVariable("RILLWORK_TEST_PICTURES")
                               : dir.path();
    EXPECT_EQ(m_renderer.save(folder + "/token-menu.png"), "");
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
}

}  // namespace
