// The control builders: a full-width divider 2 pixels high, rows laid out left to right, and
// replacing a container's first child without leaving an orphan.
#include "pavui/UiControls.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

using namespace wm::rillwork;

TEST(UiControlsTest, ADividerIsAFullWidthLineTwoPixelsHigh) {
    std::unique_ptr<Container> divider(UiControls::createDivider(Color::Red));
    EXPECT_EQ(divider->preferredHeight(), 2.0f);
    EXPECT_EQ(divider->horizontalAlignment(), HorizontalAlignment::Fill);
    EXPECT_EQ(divider->background().value<Color>(), Color::Red);
    EXPECT_EQ(divider->parent(), nullptr);
}

TEST(UiControlsTest, ContainersFillTheirParentAndRowsRunLeftToRight) {
    std::unique_ptr<Container> row(UiControls::createRowContainer());
    auto* layout = qobject_cast<StackLayout*>(row->layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->orientation(), LayoutOrientation::LeftToRight);
    std::unique_ptr<Container> dock(UiControls::createDockContainer("dock"));
    EXPECT_TRUE(qobject_cast<DockLayout*>(dock->layout()));
    EXPECT_EQ(dock->objectName(), "dock");
    std::unique_ptr<Container> fixed(UiControls::createFixedWidthContainer(24));
    EXPECT_EQ(fixed->preferredWidth(), 24.0f);
    for (Container* c : {row.get(), dock.get(), fixed.get()}) {
        EXPECT_EQ(c->horizontalAlignment(), HorizontalAlignment::Fill);
        EXPECT_EQ(c->verticalAlignment(), VerticalAlignment::Fill);
    }
}

TEST(UiControlsTest, IconsAndImagesShowTheirSourceUnderTheirName) {
    std::unique_ptr<ImageView> icon(UiControls::createIcon("asset:///images/a.png", "icon"));
    EXPECT_EQ(icon->objectName(), "icon");
    EXPECT_EQ(icon->imageSource(), QUrl("asset:///images/a.png"));
    EXPECT_EQ(icon->horizontalAlignment(), HorizontalAlignment::Right);
    EXPECT_EQ(icon->verticalAlignment(), VerticalAlignment::Bottom);
    std::unique_ptr<ImageView> image(UiControls::createFillImage("asset:///images/b.png", "image"));
    EXPECT_EQ(image->imageSource(), QUrl("asset:///images/b.png"));
    EXPECT_EQ(image->horizontalAlignment(), HorizontalAlignment::Fill);
}

TEST(UiControlsTest, ReplacingTheFirstChildDeletesTheOldOne) {
    Container container;
    QPointer<ImageView> icon = UiControls::createIcon("asset:///images/a.png", "icon");
    UiControls::replaceFirst(&container, icon);
    ASSERT_EQ(container.count(), 1);
    container.add(UiControls::createLabel("name"));
    QPointer<Container> spacer = UiControls::createFixedWidthContainer(10);
    UiControls::replaceFirst(&container, spacer);
    EXPECT_TRUE(icon.isNull());
    EXPECT_EQ(container.count(), 2);
    EXPECT_EQ(container.at(0), spacer.data());
    // A control already there stays where it is, and nothing is deleted.
    UiControls::replaceFirst(&container, container.at(1));
    EXPECT_FALSE(spacer.isNull());
    EXPECT_EQ(container.count(), 2);
}

}  // namespace
}  // namespace pavui
