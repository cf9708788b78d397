// The limited field from its document: the cut and one toast, live validation's borders and the
// remaining count, the plain border without it.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "libpav/tests/ShownToasts.h"
#include "pavui/SmartTextField.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::system::SystemToast;

class SmartTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/assets"));
    }
    void TearDown() override {
        qputenv("PAV_ASSET_DIR", m_previousAssets);
        pavtest::finishShownToasts();
    }
    static bool border(const SmartTextField& field, const char* name) { return field.root()->property(name).toBool(); }

    QByteArray m_previousAssets;
};

bool noAt(const QString& text) { return !text.contains('@'); }

TEST_F(SmartTextFieldTest, APasteOverTheMaximumIsCutWithOneToast) {
    SmartTextField field(SmartTextField::Validator(), 10);
    ASSERT_TRUE(field.textField());
    field.textField()->type("abcdefghijklmno");
    EXPECT_EQ(field.text(), "abcdefghij");
    field.textField()->type("0123456789xyz");
    EXPECT_EQ(field.text(), "0123456789");
    ASSERT_EQ(SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(SystemToast::shownToasts().first()->body(), "This field is full (10 characters)");
}

TEST_F(SmartTextFieldTest, LiveValidationShowsRedOrGreenAndCountsWhatIsLeft) {
    SmartTextField field(noAt, 20, nullptr, 0, true);
    ASSERT_TRUE(field.textField());
    field.textField()->type("ann");
    EXPECT_TRUE(border(field, "showRedBorder"));
    EXPECT_FALSE(border(field, "showGreenBorder"));
    EXPECT_EQ(field.remaining(), 17);
    field.textField()->type("ann@example.com");
    EXPECT_FALSE(border(field, "showRedBorder"));
    EXPECT_TRUE(border(field, "showGreenBorder"));
    EXPECT_FALSE(field.textField()->backgroundVisible());
}

TEST_F(SmartTextFieldTest, WithoutLiveValidationTheCommitDecidesAndFocusHidesTheBorder) {
    SmartTextField field(noAt, -1);
    ASSERT_TRUE(field.textField());
    field.setText("ann");
    EXPECT_TRUE(field.isInvalid());
    EXPECT_TRUE(border(field, "showRedBorder"));
    EXPECT_FALSE(field.textField()->backgroundVisible());
    field.requestFocus();
    EXPECT_FALSE(border(field, "showRedBorder"));
    EXPECT_TRUE(field.textField()->backgroundVisible());
    QStringList seen;
    const auto monitor = iface::ObservableMonitor::createShared([&] { seen << field.observedText(); }, "text", true);
    iface::testing::turnLoop();
    field.setText("b@c");
    iface::testing::turnLoop();
    EXPECT_EQ(seen, QStringList({"ann", "b@c"}));
}

}  // namespace
}  // namespace pavui
