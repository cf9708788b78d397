#include "platform/rillwork/TextControls.h"

#include "platform/system/Clipboard.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

TEST(TextControlTest, SetTextCountsAsEditAndCommit) {
    TextField field;
    QSignalSpy changing(&field, &AbstractTextControl::textChanging);
    QSignalSpy changed(&field, &AbstractTextControl::textChanged);
    field.setText("hello");
    EXPECT_EQ(changing.size(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "hello");
    EXPECT_EQ(field.editor()->cursorPosition(), 5);
}

TEST(TextControlTest, TypingCommitsOnFocusLossOrSubmit) {
    TextArea area;
    QSignalSpy changing(&area, &AbstractTextControl::textChanging);
    QSignalSpy changed(&area, &AbstractTextControl::textChanged);
    QSignalSpy submitted(area.input(), &TextInputProperties::submitted);
    QSignalSpy focus(&area, &Control::focusedChanged);

    area.requestFocus();
    area.type("h");
    area.type("hi");
    EXPECT_EQ(changing.size(), 2);
    EXPECT_EQ(changed.size(), 0);
    area.loseFocus();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "hi");
    EXPECT_EQ(focus.size(), 2);

    area.type("hi!");
    area.submit();
    EXPECT_EQ(changed.size(), 2);
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted[0][0].value<AbstractTextControl*>(), &area);

    area.resetText();
    EXPECT_EQ(area.text(), QString());
    EXPECT_EQ(changed.size(), 3);
}

// What the user types goes through the control's filter; text set from code does not.
TEST(TextControlTest, TheSingleLineFilterDropsTypedLineBreaks) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    TextField field;
    SingleLineTextFilter filter;
    field.setTextFilter(&filter);
    QSignalSpy changing(&field, &AbstractTextControl::textChanging);
    for (const Case& c : {Case{"one line", "one line"}, Case{"two\nlines", "twolines"}, Case{"crlf\r\n", "crlf"},
                          Case{"\n", ""}, Case{"para\u2029graph\u2028", "paragraph"}}) {
        field.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(field.editor()->cursorPosition(), field.text().size());
        EXPECT_EQ(changing.last()[0].toString(), field.text());
    }
    field.setText("from\ncode");
    EXPECT_EQ(field.text(), "from\ncode");
    field.setTextFilter(nullptr);
    field.type("a\nb");
    EXPECT_EQ(field.text(), "a\nb");
}

// Keys type at the cursor, as a user moves it (or a page does, inserting an emoticon).
TEST(TextControlTest, KeysTypeAtTheCursorAndBackspaceTakesWhatIsBeforeIt) {
    TextArea area;
    QSignalSpy changing(&area, &AbstractTextControl::textChanging);
    area.setText("Hello");
    area.editor()->setCursorPosition(0);
    area.insert("Oh, ");
    EXPECT_EQ(area.text(), "Oh, Hello");
    EXPECT_EQ(area.cursor(), 4);
    area.editor()->setCursorPosition(9);
    area.insert(" :)");
    EXPECT_EQ(area.text(), "Oh, Hello :)");
    area.editor()->setCursorPosition(3);
    area.erase();
    EXPECT_EQ(area.text(), "Oh Hello :)");
    EXPECT_EQ(area.cursor(), 2);
    EXPECT_EQ(changing.last()[0].toString(), "Oh Hello :)");
    area.editor()->setCursorPosition(0);
    area.erase();
    EXPECT_EQ(area.text(), "Oh Hello :)");
    // A cursor set past the end types at the end.
    area.editor()->setCursorPosition(99);
    area.insert("!");
    EXPECT_EQ(area.text(), "Oh Hello :)!");
    // A filter sees what is typed before the cursor, not what follows it.
    TextField field;
    SingleLineTextFilter filter;
    field.setTextFilter(&filter);
    field.setText("ab");
    field.editor()->setCursorPosition(1);
    field.insert("\nx");
    EXPECT_EQ(field.text(), "axb");
    EXPECT_EQ(field.cursor(), 2);
}

// Enter submits by the submit key: a line's unless no key submits, several lines' only with one.
TEST(TextControlTest, EnterSubmitsByTheSubmitKeyElseBreaksTheLine) {
    struct Case {
        bool area;
        int key;
        bool submits;
    };
    Case const cases[] = {
        {false, SubmitKey::Default, true}, {false, SubmitKey::None, false}, {false, SubmitKey::Done, true},
        {true, SubmitKey::Default, false}, {true, SubmitKey::None, false},  {true, SubmitKey::Send, true},
        {true, SubmitKey::Submit, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.area ? "area" : "field").arg(c.key).toStdString());
        std::unique_ptr<AbstractTextControl> control(c.area ? static_cast<AbstractTextControl*>(new TextArea)
                                                            : new TextField);
        control->input()->setSubmitKey(c.key);
        control->setText("Hi");
        QSignalSpy submitted(control->input(), &TextInputProperties::submitted);
        EXPECT_EQ(control->pressEnter(), c.submits);
        EXPECT_EQ(submitted.size(), c.submits ? 1 : 0);
        EXPECT_EQ(control->text(), c.submits ? "Hi" : "Hi\n");
    }
}

// A paste puts the clipboard's text in at the cursor as typing does: through the field's filter,
// an edit (textChanging) committed later; nothing to paste, nothing changes.
TEST(TextControlTest, APasteTypesTheClipboardsTextAtTheCursor) {
    wm::system::Clipboard clipboard;
    clipboard.clear();
    TextField field;
    SingleLineTextFilter oneLine;
    field.setTextFilter(&oneLine);
    field.setText("see you");
    field.editor()->setCursorPosition(4);
    QSignalSpy changing(&field, &AbstractTextControl::textChanging);
    QSignalSpy changed(&field, &AbstractTextControl::textChanged);
    EXPECT_FALSE(field.canPaste());
    EXPECT_FALSE(field.paste());
    EXPECT_EQ(changing.size(), 0);
    clipboard.insert("text/plain", QString::fromUtf8("at the\nlake 🐢 ").toUtf8());
    EXPECT_TRUE(field.canPaste());
    EXPECT_TRUE(field.paste());
    EXPECT_EQ(field.text(), QString::fromUtf8("see at thelake 🐢 you"));
    EXPECT_EQ(field.cursor(), QString::fromUtf8("see at thelake 🐢 ").size());
    EXPECT_EQ(changing.size(), 1);
    EXPECT_EQ(changed.size(), 0);
    clipboard.clear();
}

}  // namespace
