#include "platform/rillwork/tests/support.h"

#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Layouts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wm::rillwork::tests {

namespace {

QTemporaryDir* st_assets = nullptr;

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        st_assets = new QTemporaryDir;
        qputenv("PAV_ASSET_DIR", st_assets->path().toUtf8());
        static int argc = 1;
        static char name[] = "rillwork_tests";
        static char* argv[] = {name, nullptr};
        m_app = new Application(argc, argv);
    }
    void TearDown() override {
        delete m_app;
        delete st_assets;
        st_assets = nullptr;
    }

private:
    Application* m_app = nullptr;
};

::testing::Environment* const st_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

QString assetDir() { return st_assets->path(); }

QString writeAsset(QString const& relativePath, QByteArray const& content) {
    QString path = QDir(assetDir()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(content);
    return path;
}

void nextTurn() {
    // Posted calls first; zero timers of this turn then fire in one pass.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0xff336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Container* stack(int orientation) {
    auto* container = new Container;
    auto* layout = new StackLayout;
    layout->setOrientation(orientation);
    container->setLayout(layout);
    return container;
}

void quota(Control* control, float share) {
    auto* properties = new StackLayoutProperties;
    properties->setSpaceQuota(share);
    control->setLayoutProperties(properties);
}

}  // namespace wm::rillwork::tests
