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

#include <algorithm>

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

QByteArray gifBytes(QList<QRgb> const& frames, int delayCs, int side) {
    auto const word = [](QByteArray& out, int value) {
        out.append(char(value & 0xff));
        out.append(char((value >> 8) & 0xff));
    };
    QByteArray gif("GIF89a");
    word(gif, side);
    word(gif, side);
    // A table of four colours, the frames' first.
    gif.append(char(0x81)).append('\0').append('\0');
    for (int i = 0; i < 4; ++i) {
        QRgb const colour = i < frames.size() ? frames[i] : 0;
        gif.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    }
    // Looping for ever.
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < std::min(int(frames.size()), 4); ++frame) {
        gif.append("\x21\xf9\x04\x00", 4);
        word(gif, delayCs);
        gif.append('\0').append('\0');
        gif.append(',');
        word(gif, 0);
        word(gif, 0);
        word(gif, side);
        word(gif, side);
        gif.append('\0').append('\2');
        // Codes of three bits, a clear code before the table grows past them: nothing to compress.
        QList<int> codes;
        for (int i = 0; i < side * side; ++i) {
            if (codes.size() % 3 == 0) codes << 4;
            codes << frame;
        }
        codes << 5;
        QByteArray data;
        unsigned bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= unsigned(code) << count;
            count += 3;
            for (; count >= 8; count -= 8, bits >>= 8) data.append(char(bits & 0xff));
        }
        if (count) data.append(char(bits));
        for (int at = 0; at < data.size(); at += 255) {
            QByteArray const block = data.mid(at, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append('\0');
    }
    return gif.append(';');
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
