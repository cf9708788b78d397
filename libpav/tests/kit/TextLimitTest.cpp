// The bound of a field of the platform's own: what the user types or pastes past it is cut, whole
// characters only, before the field tells of it, with the one "full" toast, after the field's own
// filter; a text the code sets is taken whole.
#include "libpav/tests/ShownToasts.h"
#include "pavui/TextLimit.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/Clipboard.h"
#include "platform/system/SystemToast.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::system::SystemToast;

class TextLimitTest : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override { pavtest::finishShownToasts(); }
    static QStringList toasts() {
        QStringList bodies;
        for (SystemToast* toast : SystemToast::shownToasts()) bodies << toast->body();
        return bodies;
    }
};

TEST_F(TextLimitTest, TypedAndPastedPastTheBoundIsCutAndSaidOnce) {
    wm::rillwork::TextArea area;
    new TextLimit(&area, 10);
    QStringList changing;
    QObject::connect(&area, &wm::rillwork::AbstractTextControl::textChanging,
                     [&](const QString& text) { changing << text; });
    area.type("abcdefgh");
    EXPECT_EQ(area.text(), "abcdefgh");
    EXPECT_TRUE(toasts().isEmpty());
    area.type("abcdefghijklmno");
    EXPECT_EQ(area.text(), "abcdefghij");
    EXPECT_FALSE(changing.contains("abcdefghijklmno")) << "the page hears only what the field holds";
    EXPECT_EQ(toasts(), QStringList({"This field is full (10 characters)"}));
    // A paste at the end, while the toast shows: cut again, no second toast.
    area.setText("abcdefgh");
    wm::system::Clipboard().insert(QStringLiteral("text/plain"), QByteArray("xyz"));
    ASSERT_TRUE(area.paste());
    EXPECT_EQ(area.text(), "abcdefghxy");
    EXPECT_EQ(toasts().size(), 1);
    // An emoji across the bound goes whole.
    area.type(QString(9, 'a') + QString::fromUtf8("😀"));
    EXPECT_EQ(area.text(), QString(9, 'a'));
}

TEST_F(TextLimitTest, TheFieldsOwnFilterComesFirst) {
    wm::rillwork::TextField field;
    wm::rillwork::SingleLineTextFilter oneLine;
    field.setTextFilter(&oneLine);
    new TextLimit(&field, 6);
    field.type("ab\ncd\nef\ngh");
    EXPECT_EQ(field.text(), "abcdef");
}

TEST_F(TextLimitTest, ATextTheCodeSetsIsTakenWhole) {
    wm::rillwork::TextField field;
    new TextLimit(&field, 10);
    field.setText(QString(40, 's'));
    EXPECT_EQ(field.text(), QString(40, 's'));
    EXPECT_TRUE(toasts().isEmpty());
}

}  // namespace
}  // namespace pavui
