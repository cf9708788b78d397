// A property the stand-in cannot honour, set to anything but its default, is refused loudly: a
// log line, and a fault of the screen that holds it until it is set back.
#include "platform/rillwork/Container.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/multimedia/Camera.h"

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

}  // namespace
