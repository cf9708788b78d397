#include "platform/rillwork/Application.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/ThemeSupport.h"
#include "platform/rillwork/Window.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

TEST(ApplicationTest, SceneChangesAreAnnouncedOnce) {
    Application* app = Application::instance();
    ASSERT_NE(app, nullptr);
    Page page;
    QSignalSpy changed(app, &Application::sceneChanged);

    app->setScene(&page);
    app->setScene(&page);
    EXPECT_EQ(app->scene(), &page);
    // Card pooling clears the scene.
    app->setScene(nullptr);

    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].value<AbstractPane*>(), &page);
    EXPECT_EQ(changed[1][0].value<AbstractPane*>(), nullptr);
    EXPECT_EQ(page.parent(), nullptr);  // the app keeps its own pages
}

TEST(ApplicationTest, WindowStatesComeOnlyFromHooks) {
    Application* app = Application::instance();
    QSignalSpy thumbnail(app, &Application::thumbnail);
    QSignalSpy fullscreen(app, &Application::fullscreen);
    QSignalSpy posted(app->mainWindow(), &Window::posted);
    QCoreApplication::processEvents();
    EXPECT_EQ(thumbnail.size() + fullscreen.size() + posted.size(), 0);

    app->emitThumbnail();
    app->emitFullscreen();
    app->mainWindow()->post();
    EXPECT_EQ(thumbnail.size(), 1);
    EXPECT_EQ(fullscreen.size(), 1);
    EXPECT_EQ(posted.size(), 1);
    EXPECT_FALSE(app->mainWindow()->groupId().isEmpty());
}

TEST(ApplicationTest, ThemeChangeReportsTheNewStyle) {
    ThemeSupport* theme = Application::instance()->themeSupport();
    QSignalSpy changed(theme, &ThemeSupport::themeChanged);
    EXPECT_EQ(theme->theme()->colorTheme()->style(), VisualStyle::Bright);

    theme->setVisualStyle(VisualStyle::Dark);
    theme->setVisualStyle(VisualStyle::Dark);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(theme->theme()->colorTheme()->style(), VisualStyle::Dark);
    theme->setVisualStyle(VisualStyle::Bright);
}

TEST(ApplicationTest, RotationAnnouncesBeforeAndAfter) {
    OrientationSupport* orientation = OrientationSupport::instance();
    QStringList order;
    QObject context;
    QObject::connect(orientation, &OrientationSupport::orientationAboutToChange, &context,
                     [&](UIOrientation::Type) { order << QString("about:%1").arg(orientation->orientation()); });
    QObject::connect(orientation, &OrientationSupport::orientationChanged, &context,
                     [&](UIOrientation::Type t) { order << QString("changed:%1").arg(t); });
    QObject::connect(orientation, &OrientationSupport::uiOrientationChanged, &context,
                     [&](UIOrientation::Type t) { order << QString("ui:%1").arg(t); });

    orientation->setOrientation(UIOrientation::Landscape);
    orientation->setOrientation(UIOrientation::Landscape);
    orientation->setOrientation(UIOrientation::Portrait);

    EXPECT_EQ(order, (QStringList{"about:0", "changed:1", "ui:1", "about:1", "changed:0", "ui:0"}));
}

}  // namespace

namespace {

TEST(ApplicationTest, ValueTypesAreKnownByTheNamesTheCallersUse) {
    ASSERT_NE(Application::instance(), nullptr);
    EXPECT_EQ(QMetaType::type("Color"), qMetaTypeId<Color>());
    EXPECT_EQ(QMetaType::type("wm::rillwork::Image"), qMetaTypeId<Image>());
    QVariant colour = QVariant::fromValue(Color::Red);
    EXPECT_EQ(colour.value<Color>(), Color::fromARGB(0xffff0000));
    EXPECT_EQ(Color::fromRGBA(1, 0, 0), Color::Red);
    EXPECT_FALSE(Color().isValid());
}

}  // namespace
