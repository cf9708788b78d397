// A property the stand-in cannot honour, set to anything but its default, is refused loudly: a
// log line, and a fault of the screen that holds it until it is set back; so is an animation that
// can show nothing, played, and a picture shown with nothing to show.
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/tests/support.h"

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

QStringList st_logged;

void prv_keep(QtMsgType, QMessageLogContext const&, QString const& message) { st_logged << message; }

class RefusalTest : public wm::rillwork::tests::PageScene {};

TEST_F(RefusalTest, ARefusedPropertyIsLoggedAndFaultsItsScreen) {
    auto* content = new Container;
    auto* detector = new multimedia::BarcodeDetector(content);
    detector->setObjectName("scanner");
    m_page->setContent(content);
    SceneRenderer renderer;
    renderer.render();
    EXPECT_EQ(renderer.faults().join('\n').toStdString(), "");

    st_logged.clear();
    QtMessageHandler const before = qInstallMessageHandler(prv_keep);
    QObject camera;
    detector->setCamera(&camera);
    qInstallMessageHandler(before);
    ASSERT_EQ(st_logged.size(), 1);
    EXPECT_TRUE(st_logged.first().contains("BarcodeDetector.camera is set to")) << st_logged.first().toStdString();
    renderer.render();
    EXPECT_TRUE(renderer.faults().join('\n').contains(
        "refused: BarcodeDetector \"scanner\" sets camera to QObject*, which the stand-in does not honour"))
        << renderer.faults().join('\n').toStdString();

    detector->setCamera(nullptr);
    renderer.render();
    EXPECT_EQ(renderer.faults().join('\n').toStdString(), "");
}

// A fade of the page's with no target, played, faults the screen until it is played with one.
TEST_F(RefusalTest, AFadeWithNoTargetFaultsItsScreen) {
    auto* content = new Container;
    auto* caption = new Label(content);
    caption->setText("Sea at dawn");
    content->add(caption);
    auto* fade = new FadeTransition(content);
    fade->setObjectName("fadeIn");
    fade->setToOpacity(0);
    m_page->setContent(content);
    QtMessageHandler const before = qInstallMessageHandler(prv_keep);
    fade->play();
    qInstallMessageHandler(before);
    SceneRenderer renderer;
    renderer.render();
    EXPECT_EQ(renderer.faults().join('\n').toStdString(), "refused: FadeTransition \"fadeIn\" plays with no target");

    fade->setTarget(caption);
    fade->play();
    tests::nextTurn();
    renderer.render();
    EXPECT_EQ(renderer.faults().join('\n').toStdString(), "");
    EXPECT_FLOAT_EQ(caption->opacity(), 0);
}

// A picture shown with neither image nor source is drawn 0 x 0 where the page means a mark: a fault
// while it shows, said once in the log; hidden, or given its picture, it is none.
TEST_F(RefusalTest, APictureShownWithNothingToShowFaultsItsScreen) {
    tests::writeAsset("images/mark.png", tests::pngBytes(8, 8));
    auto* content = new Container;
    auto* mark = new ImageView(content);
    mark->setObjectName("favorite");
    content->add(mark);
    m_page->setContent(content);
    SceneRenderer renderer;
    st_logged.clear();
    QtMessageHandler const before = qInstallMessageHandler(prv_keep);
    renderer.render();
    renderer.render();
    qInstallMessageHandler(before);
    ASSERT_EQ(renderer.faults().size(), 1);
    EXPECT_TRUE(renderer.faults().first().startsWith("no picture: ImageView \"favorite\" at ") &&
                renderer.faults().first().endsWith(" 0x0 is shown with neither image nor source"))
        << renderer.faults().first().toStdString();
    ASSERT_EQ(st_logged.size(), 1) << st_logged.join('\n').toStdString();
    EXPECT_TRUE(st_logged.first().contains("ImageView \"favorite\"")) << st_logged.first().toStdString();

    mark->setVisible(false);
    renderer.render();
    EXPECT_EQ(renderer.faults().join('\n').toStdString(), "");
    mark->setVisible(true);
    mark->setImageSource(QUrl("asset:///images/mark.png"));
    renderer.render();
    EXPECT_EQ(renderer.faults().join('\n').toStdString(), "");
    mark->resetImageSource();
    renderer.render();
    EXPECT_EQ(renderer.faults().size(), 1) << "an image reset shows nothing again";
}

}  // namespace
