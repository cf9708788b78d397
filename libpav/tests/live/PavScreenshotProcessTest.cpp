// The running UI application draws what it shows into a PNG when its driver is asked to.
#include "CorePhoneTest.h"
#include "PavApp.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>

namespace pav {
namespace {

using pav::testing::phone::UiApp;

class PavScreenshotProcessTest : public test::CorePhoneTest {
protected:
    pav::test::PavApp m_app{m_phone};
};

// Pixels that are not white.
int inked(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xffffffffu) ++count;
    return count;
}

TEST_F(PavScreenshotProcessTest, TheDriverWritesThePhonesScreenAndNamesTheFileInItsAnswer) {
    QTemporaryDir dir;
    QString const path = QDir(dir.path()).filePath("start.png");
    QString const missing = QDir(dir.path()).filePath("no/such/folder/x.png");
    pav::testing::Script script;
    startCore(script);
    script.step("pav starts", [&] {
        m_app.start();
        ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
    });
    script.step("a screenshot is written and named in the answer's scene", [&] {
        UiApp::Answer answer;
        ASSERT_TRUE(m_app.command("cmd::screenshot " + path.toStdString(), &answer));
        EXPECT_EQ(answer.result, "ok");
        QJsonObject const scene = QJsonDocument::fromJson(QByteArray::fromStdString(answer.scene)).object();
        EXPECT_EQ(scene.value("screenshot").toString(), path);
        QImage const shot(path);
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(720, 1280));
        EXPECT_GT(inked(shot.convertToFormat(QImage::Format_ARGB32)), 0);
    });
    script.step("a path that can't be written is an error and pav goes on", [&] {
        UiApp::Answer answer;
        ASSERT_TRUE(m_app.command("cmd::screenshot " + missing.toStdString(), &answer));
        EXPECT_EQ(answer.result.rfind("can't write " + missing.toStdString(), 0), 0u) << answer.result;
        EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(answer.scene)).object().contains("screenshot"));
        ASSERT_TRUE(m_app.command("cmd::screenshot relative.png", &answer));
        EXPECT_EQ(answer.result, "screenshot needs an absolute path");
        ASSERT_TRUE(m_app.command("cmd::dump", &answer));
        EXPECT_EQ(answer.result, "ok");
    });
    script.step("SIGTERM ends pav cleanly", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.output().find("ERROR: LeakSanitizer"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
}

}  // namespace
}  // namespace pav
