#include "platform/rillwork/TextControls.h"

#include <QSignalSpy>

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

}  // namespace
