// The limited text area on the framework's text area: cutting and the one "full" toast, the
// disarmed limit, no limit at 0 and -1, the red border of a validator and the observable text.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "libpav/tests/ShownToasts.h"
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/SystemToast.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::system::SystemToast;

const int st_timedOut = 4;

class SmartTextAreaTest : public ::testing::Test {
protected:
    // Toasts an earlier test of the program left up are not this test's.
    void SetUp() override { TearDown(); }
    void TearDown() override { pavtest::finishShownToasts(); }
    // Typing: the framework's text area gets the whole text as one edit.
    void type(SmartTextArea& area, const QString& text) { area.textArea()->type(text); }
    QStringList toasts() const {
        QStringList bodies;
        for (SystemToast* toast : SystemToast::shownToasts()) bodies << toast->body();
        return bodies;
    }
};

TEST_F(SmartTextAreaTest, APasteOverTheMaximumIsCutAndAnnouncedOnceWhileTheToastIsUp) {
    SmartTextArea area(SmartTextArea::Validator(), 10, nullptr);
    QStringList changing;
    QObject::connect(&area, &SmartTextArea::textChanging, [&](const QString& text) { changing << text; });
    type(area, "abcdefghijklmno");
    EXPECT_EQ(area.textArea()->text(), "abcdefghij");
    EXPECT_EQ(area.text(), "abcdefghij");
    EXPECT_EQ(changing.last(), "abcdefghij");
    EXPECT_EQ(toasts(), QStringList({"This field is full (10 characters)"}));
    type(area, "0123456789xyz");
    EXPECT_EQ(area.textArea()->text(), "0123456789");
    EXPECT_EQ(toasts().size(), 1);
    SystemToast::finish(SystemToast::shownToasts().first(), st_timedOut);
    iface::testing::turnLoop();
    EXPECT_TRUE(toasts().isEmpty());
    type(area, "0123456789xyz!");
    // The toast timed out: the next overflow is announced again.
    EXPECT_EQ(toasts(), QStringList({"This field is full (10 characters)"}));
}

TEST_F(SmartTextAreaTest, NoLimitBelowOneAndNoHalfCharacterAtTheCut) {
    for (int max : {0, -1}) {
        SmartTextArea area(SmartTextArea::Validator(), max, nullptr);
        type(area, QString(300, 'x'));
        EXPECT_EQ(area.textArea()->text().size(), 300) << max;
    }
    EXPECT_TRUE(toasts().isEmpty());
    SmartTextArea area(SmartTextArea::Validator(), 3, nullptr);
    type(area, QString::fromUtf8("ab\xf0\x9f\x98\x80"));
    EXPECT_EQ(area.textArea()->text(), "ab");
    // Nor half an emoji sequence: a rower with her sign, the rainbow flag, a skin tone.
    for (const char* sequence : {"🚣‍♀️", "🏳️‍🌈", "👍🏽"}) {
        SmartTextArea bounded(SmartTextArea::Validator(), 6, nullptr);
        type(bounded, "Row " + QString::fromUtf8(sequence));
        EXPECT_EQ(bounded.textArea()->text(), "Row ") << sequence;
    }
}

TEST_F(SmartTextAreaTest, ADisarmedSetKeepsTheTextWholeAndTheNextKeystrokeIsCheckedAgain) {
    SmartTextArea area(SmartTextArea::Validator(), 5, nullptr);
    int changing = 0;
    QObject::connect(&area, &SmartTextArea::textChanging, [&] { ++changing; });
    area.setText("longer than five", false);
    EXPECT_EQ(area.textArea()->text(), "longer than five");
    EXPECT_EQ(area.text(), "longer than five");
    EXPECT_EQ(changing, 0);
    EXPECT_TRUE(toasts().isEmpty());
    type(area, "longer than five!");
    EXPECT_EQ(area.textArea()->text(), "longe");
    EXPECT_EQ(toasts().size(), 1);
}

TEST_F(SmartTextAreaTest, ADisarmedSetOfTheCommittedTextStillReplacesATypedOne) {
    SmartTextArea area(SmartTextArea::Validator(), 50, nullptr);
    // Typed but not committed: the committed text is still empty.
    type(area, "draft");
    area.setText("", false);
    EXPECT_EQ(area.textArea()->text(), "");
    EXPECT_EQ(area.text(), "");
    type(area, "x");
    EXPECT_EQ(area.text(), "x");
}

TEST_F(SmartTextAreaTest, AValidatorShowsTheRedBorderOnCommitWithoutFocusAndFocusHidesIt) {
    SmartTextArea area([](const QString& text) { return !text.contains('@'); }, -1, nullptr);
    area.setText("nobody");
    EXPECT_TRUE(area.isInvalid());
    EXPECT_TRUE(area.isRedBorderShown());
    EXPECT_FALSE(area.textArea()->backgroundVisible());
    area.requestFocus();
    EXPECT_FALSE(area.isRedBorderShown());
    EXPECT_TRUE(area.textArea()->backgroundVisible());
    area.loseFocus();
    area.setText("ann@example.com");
    EXPECT_FALSE(area.isInvalid());
    EXPECT_FALSE(area.isRedBorderShown());
    area.setValidator(SmartTextArea::Validator());
    area.setText("");
    area.revalidate();
    EXPECT_FALSE(area.isInvalid());
}

TEST_F(SmartTextAreaTest, AMonitorThatReadTheTextRunsAgainOnTyping) {
    SmartTextArea area;
    QStringList seen;
    const auto monitor = iface::ObservableMonitor::createShared([&] { seen << area.text(); }, "text", true);
    iface::testing::turnLoop();
    type(area, "h");
    iface::testing::turnLoop();
    type(area, "hi");
    iface::testing::turnLoop();
    EXPECT_EQ(seen, QStringList({"", "h", "hi"}));
}

TEST_F(SmartTextAreaTest, ColourFilterAndAlignmentsReachTheInnerAreaNotTheControl) {
    using namespace wm::rillwork;
    SmartTextArea area;
    area.setHorizontalAlignment(HorizontalAlignment::Center);
    area.setVerticalAlignment(VerticalAlignment::Top);
    EXPECT_EQ(area.textArea()->horizontalAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(area.textArea()->verticalAlignment(), VerticalAlignment::Top);
    EXPECT_EQ(area.Control::horizontalAlignment(), 0);
    area.setTextColor(Color::Red);
    EXPECT_EQ(area.textArea()->textStyle()->color(), Color::Red);
    AbstractTextFilter filter;
    area.setTextFilter(&filter);
    EXPECT_EQ(area.textArea()->textFilter(), &filter);
    EXPECT_EQ(area.inputProperties(), area.textArea()->input());
}

}  // namespace
}  // namespace pavui
