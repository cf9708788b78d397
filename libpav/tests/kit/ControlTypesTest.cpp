// The UI's own controls built from a QML document once registered.
#include "AssetDir.h"
#include "pavui/AnimatedImageView.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/SmartTextArea.h"
#include "pavui/registerControlTypes.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

TEST(ControlTypesTest, ADocumentBuildsTheRegisteredControlsWithTheirProperties) {
    pav::test::AssetDir assets("libpav/tests/assets");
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
