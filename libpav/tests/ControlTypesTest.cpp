// The UI's own controls built from a QML document once registered.
#include "pavui/AnimatedImageView.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/SmartTextArea.h"
#include "pavui/registerControlTypes.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

class ControlTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/tests/assets"));
    }
    void TearDown() override { qputenv("PAV_ASSET_DIR", m_previousAssets); }

    QByteArray m_previousAssets;
};

TEST_F(ControlTypesTest, ADocumentBuildsTheRegisteredControlsWithTheirProperties) {
    registerControlTypes();
    registerControlTypes();
    std::unique_ptr<wm::rillwork::QmlDocument> document(
        wm::rillwork::QmlDocument::create(QUrl("asset:///PavControls.qml"), false));
    ASSERT_TRUE(document->load());
    std::unique_ptr<wm::rillwork::Container> root(document->createRootObject<wm::rillwork::Container>());
    ASSERT_TRUE(root);
    auto* area = root->findChild<SmartTextArea*>("area");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->max(), 5);
    EXPECT_EQ(area->textArea()->hintText(), "Say something");
    auto* animated = root->findChild<AnimatedImageView*>("animated");
    ASSERT_TRUE(animated);
    EXPECT_EQ(animated->timeToSoftStop(), 3000);
    EXPECT_EQ(animated->timeToHardStop(), 0);
    EXPECT_EQ(animated->scalingMethod(), AnimatedImageView::AspectFill);
    auto* pages = root->findChild<HorizontalScrollControl*>("pages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->itemSpacing(), 20);
    EXPECT_EQ(pages->itemWidth(), 300);
}

}  // namespace
}  // namespace pavui
