// The style manager over the application's theme (bright, dark and an unknown style) and the layout
// manager over the square and the tall display in both orientations.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/ThemeSupport.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QSize>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::rillwork::Color;
using wm::rillwork::OrientationSupport;
using wm::rillwork::UIOrientation;

void setStyle(int style) { wm::rillwork::Application::instance()->themeSupport()->setVisualStyle(style); }

Color rgb(unsigned value) { return Color::fromARGB(0xFF000000u | value); }

class StyleManagerTest : public ::testing::Test {
protected:
    void SetUp() override { setStyle(1); }
    void TearDown() override { setStyle(1); }
};

TEST_F(StyleManagerTest, ColoursFollowTheTheme) {
    UIStyleManager manager;
    struct Row {
        const char* property;
        Color bright;
        Color dark;
    } const rows[] = {
        {"primaryTextColor", rgb(0x262626), rgb(0xD3D3D3)},
        {"secondaryTextColor", rgb(0x555555), rgb(0x9E9E9E)},
        {"editableLabelEditingTextColor", rgb(0x262626), rgb(0x262626)},
        {"titleBarPrimaryColor", Color::White, rgb(0xD3D3D3)},
        {"titleBarSecondaryColor", Color::White, rgb(0x9E9E9E)},
        {"timestampTextColor", rgb(0x686868), rgb(0xD3D3D3)},
        {"highlightTextColor", Color::White, Color::White},
        {"pBoxItemTextColor", rgb(0x262626), rgb(0xFAFAFA)},
        {"tpaTextColor", Color::Blue, rgb(0x00A8DF)},
        {"broadcastMessageTextColor", rgb(0x0073BC), rgb(0x00A8DF)},
        {"backgroundColor", Color::White, rgb(0x121212)},
        {"conversationBackgroundColor", rgb(0xDBDBDB), rgb(0x1A1A1A)},
        {"containerColor", Color::White, rgb(0x262626)},
        {"textLinkColor", Color::Blue, rgb(0x0081D4)},
        {"primarySetupTextColor", rgb(0x121212), rgb(0xFAFAFA)},
        {"secondarySetupTextColor", rgb(0x555555), rgb(0xB1B1B1)},
        {"separatorColor", rgb(0xBABABA), rgb(0x282828)},
    };
    ASSERT_EQ(std::size(rows), std::size_t(UIStyleManager::RoleCount));
    const auto check = [&](bool bright) {
        for (const Row& row : rows)
            EXPECT_EQ(manager.property(row.property).value<Color>(), bright ? row.bright : row.dark)
                << row.property << (bright ? " bright" : " dark");
        EXPECT_EQ(manager.chatTextStyle()->fontWeight(), 5);
        EXPECT_EQ(manager.chatTextStyle()->fontSize(), wm::rillwork::SystemDefaults::bodyText()->fontSize());
    };
    check(true);
    setStyle(2);
    check(false);
    // An unknown style keeps the colours.
    setStyle(7);
    check(false);
    setStyle(1);
    check(true);
}

TEST_F(StyleManagerTest, ReadersReRunOnEveryStyleChange) {
    UIStyleManager manager;
    QList<unsigned> seen;
    auto reader =
        iface::ObservableMonitor::createShared([&] { seen << manager.backgroundColor().argb(); }, QString(), true);
    iface::testing::turnLoop();
    for (int style : {2, 7, 7, 1}) {
        setStyle(style);
        iface::testing::turnLoop();
    }
    // The unknown style re-runs the reader (the style number changed) with the dark colours kept.
    EXPECT_EQ(seen, (QList<unsigned>{0xFFFFFFFF, 0xFF121212, 0xFF121212, 0xFFFFFFFF}));
}

class LayoutManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        OrientationSupport::instance()->setOrientation(UIOrientation::Portrait);
        wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
    }
};

TEST_F(LayoutManagerTest, ValuesPerDisplayAndOrientation) {
    using D = UILayoutManager::Dimensions;
    struct Case {
        QSize display;
        UIOrientation::Type orientation;
        D expected;
    } const cases[] = {
        {{720, 720}, UIOrientation::Portrait, {91, 10, 34, 4, 1.0f, 71, 15, 12, 139, 2, 79, true, true, 2, 1}},
        {{720, 720}, UIOrientation::Landscape, {91, 10, 34, 4, 1.0f, 71, 15, 12, 139, 2, 79, true, true, 2, 1}},
        {{720, 1280}, UIOrientation::Portrait, {119, 20, 40, 3, 0.79f, 100, 20, 20, 160, 4, 100, false, true, 5, 3}},
        {{720, 1280}, UIOrientation::Landscape, {119, 20, 40, 4, 0.79f, 100, 20, 20, 160, 3, 100, false, false, 4, 1}},
        {{1280, 720}, UIOrientation::Landscape, {119, 20, 40, 4, 0.79f, 100, 20, 20, 160, 3, 100, false, false, 4, 1}},
    };
    for (const Case& c : cases) {
        wm::device::DisplayInfo::setPixelSize(c.display);
        OrientationSupport::instance()->setOrientation(UIOrientation::Portrait);
        UILayoutManager manager;
        OrientationSupport::instance()->setOrientation(c.orientation);
        const D& e = c.expected;
        const QVariantList expected = {e.defaultAvatarSize,
                                       e.defaultPadding,
                                       e.messageStateIconWidth,
                                       e.gridListNumColumns,
                                       e.gridListAspectRatio,
                                       e.bubbleAvatarSize,
                                       e.bubbleListPadding,
                                       e.bubbleInnerPadding,
                                       e.bubbleThumbnailSize,
                                       e.emoticonPanelNumRows,
                                       e.mpcBannerAvatarSize,
                                       e.canHidePictureComments,
                                       e.conversationFocusOnTextFieldByDefault,
                                       e.emoticonNumRowsForComposeChannel};
        QVariantList actual;
        const QMetaObject* meta = manager.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) actual << meta->property(i).read(&manager);
        EXPECT_EQ(actual, expected) << c.display.width() << "x" << c.display.height() << " " << c.orientation;
        EXPECT_EQ(manager.maxConversationToasts(), e.maxConversationToasts);
    }
}

TEST_F(LayoutManagerTest, RotationReRunsReadersAndSignalsOnTheSquareScreenToo) {
    for (QSize display : {QSize(720, 720), QSize(720, 1280)}) {
        wm::device::DisplayInfo::setPixelSize(display);
        UILayoutManager manager;
        int notices = 0;
        QObject::connect(&manager, &UILayoutManager::screenDimensionsChanged, [&] { ++notices; });
        QList<int> columns;
        auto reader =
            iface::ObservableMonitor::createShared([&] { columns << manager.gridListNumColumns(); }, QString(), true);
        iface::testing::turnLoop();
        OrientationSupport::instance()->setOrientation(UIOrientation::Landscape);
        iface::testing::turnLoop();
        OrientationSupport::instance()->setOrientation(UIOrientation::Portrait);
        iface::testing::turnLoop();
        const bool square = display == QSize(720, 720);
        EXPECT_EQ(columns, square ? (QList<int>{4, 4, 4}) : (QList<int>{3, 4, 3})) << display.height();
        EXPECT_EQ(notices, 2);
    }
}

}  // namespace
}  // namespace pavui
