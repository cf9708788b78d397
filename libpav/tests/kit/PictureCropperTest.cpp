// The picture cropper on pictures made here whose pixels name their own position: the prepared
// picture's size and turn, the crop rectangle from the view's frame and scale, the background crop
// reported on the UI thread, the unsupported format and a failing crop.
#include "AssetDir.h"
#include "TemporaryHome.h"
#include "iface/tests/support.h"
#include "pavui/PictureCropper.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/SystemToast.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <cstdlib>

namespace pavui {
namespace {

using pav::testing::encodeAny;
using pav::testing::withExifOrientation;

// Exact for lossless files: red and green the low bytes of x and y, blue their high nibbles.
QImage codedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8));
    }
    return image;
}

// For lossy files: red and green grow from 0 to 255 across and down.
QImage gradientPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 0);
    }
    return image;
}

// The pixel's red and green, each within a JPEG's error of the expected.
::testing::AssertionResult near(const QImage& image, int x, int y, int red, int green) {
    const QRgb pixel = image.pixel(x, y);
    if (std::abs(qRed(pixel) - red) <= 12 && std::abs(qGreen(pixel) - green) <= 12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << qRed(pixel) << "/" << qGreen(pixel)
                                         << ", not " << red << "/" << green;
}

class PictureCropperTest : public ::testing::Test {
protected:
    ~PictureCropperTest() override { delete m_cropper; }

    QString write(const QString& name, const std::string& bytes) {
        const QString path = QDir(m_home.path()).filePath(name);
        pav::testing::writeBytes(path.toStdString(), bytes);
        return path;
    }
    PictureCropper* open(const QString& path, bool resize = false) {
        delete m_cropper;
        m_cropper = new PictureCropper(path, resize);
        iface::testing::turnLoop();
        return m_cropper;
    }
    // Crops and waits for the answer; the path cropped.
    QString crop(const QRect& area, float scale) {
        QSignalSpy cropped(m_cropper, &PictureCropper::imageCropped);
        m_cropper->cropImage(m_cropper->originalUrl(), area, scale);
        EXPECT_TRUE(cropped.wait(120000));
        return cropped.isEmpty() ? QString() : cropped[0][0].toString();
    }
    template <class T>
    T* child(const char* name) {
        return m_cropper->root()->findChild<T*>(QLatin1String(name));
    }
    QStringList workFiles() const {
        return QDir(PictureCropper::workDirectory()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    pav::test::TemporaryHome m_home;
    pav::test::AssetDir m_assets{"libpav/assets"};
    PictureCropper* m_cropper = nullptr;
};

TEST_F(PictureCropperTest, PicturesArePreparedAtMost2048ASideInAPrivateFolder) {
    // Palette pictures and suffixes the library cannot write come out as PNG.
    const struct {
        int width, height;
        const char* suffix;
        const char* format;
        bool palette;
        QSize prepared;
        bool portrait;
        const char* preparedSuffix;
    } cases[] = {{4000, 3000, "jpg", "jpeg", false, {2048, 1536}, false, "jpg"},
                 {1000, 3000, "jpg", "jpeg", false, {682, 2048}, true, "jpg"},
                 {600, 600, "png", "png", false, {600, 600}, true, "png"},
                 {2100, 900, "bmp", "bmp", false, {2048, 877}, false, "bmp"},
                 {2100, 900, "png", "png", true, {2048, 877}, false, "png"},
                 {300, 200, "tiff", "tiff", false, {300, 200}, false, "png"},
                 {300, 200, "jpe", "jpeg", false, {300, 200}, false, "png"}};
    for (const auto& c : cases) {
        const QString fileName =
            QString("p%1x%2%3.%4").arg(c.width).arg(c.height).arg(c.palette ? "pal" : "", c.suffix);
        const std::string name = fileName.toStdString();
        QImage source = gradientPicture(c.width, c.height);
        if (c.palette) source = source.convertToFormat(QImage::Format_Indexed8);
        const QString original = write(fileName, encodeAny(source, c.format));
        PictureCropper* cropper = open("file://" + original);
        const QString prepared = cropper->currentUrl();
        EXPECT_EQ(QFileInfo(prepared).absolutePath(), QDir(m_home.path()).filePath("tmp/crop")) << name;
        EXPECT_TRUE(QFileInfo(prepared).fileName().startsWith("resized_")) << prepared.toStdString();
        EXPECT_TRUE(prepared.endsWith("_" + QFileInfo(fileName).completeBaseName() + "." + c.preparedSuffix))
            << prepared.toStdString();
        const QImage image(prepared);
        EXPECT_EQ(image.size(), c.prepared) << name;
        EXPECT_TRUE(near(image, 0, 0, 0, 0)) << name;
        EXPECT_TRUE(near(image, image.width() - 1, image.height() - 1, 255, 255)) << name;
        EXPECT_EQ(QImage(original).size(), QSize(c.width, c.height)) << "the original stays";
        auto* view = child<wm::rillwork::ImageView>("cropControlImage");
        EXPECT_FALSE(view->image().isNull()) << name;
        EXPECT_EQ(c.portrait ? view->preferredWidth() : view->preferredHeight(), 700.0f) << name;
    }
    const QFileDevice::Permissions mode = QFile::permissions(PictureCropper::workDirectory());
    EXPECT_EQ(mode & 0x7000, 0x7000);
    EXPECT_EQ(mode & 0x0077, 0) << "the folder is the owner's alone";
}

TEST_F(PictureCropperTest, AnExifTurnedPictureIsShownAndCroppedUpright) {
    const QString original =
        write("turned.jpg", withExifOrientation(encodeAny(gradientPicture(400, 300), "jpeg", 95), 6));
    open(original);
    const QImage prepared(m_cropper->currentUrl());
    ASSERT_EQ(prepared.size(), QSize(300, 400));
    // A clockwise quarter turn: the top-left pixel was the bottom-left one.
    EXPECT_TRUE(near(prepared, 0, 0, 0, 255));
    EXPECT_TRUE(near(prepared, 299, 0, 0, 0));
    const QImage cropped(crop(QRect(0, 0, 300, 300), 1));
    ASSERT_EQ(cropped.size(), QSize(300, 300));
    EXPECT_TRUE(near(cropped, 0, 0, 0, 255));
    EXPECT_TRUE(near(cropped, 299, 0, 0, 0));
    EXPECT_TRUE(near(cropped, 299, 299, 191, 0));
}

TEST_F(PictureCropperTest, TheFrameAndScaleGiveExactlyThePixelsOfTheSourceRectangle) {
    const QImage source = codedPicture(1400, 2048);
    open(write("tall.png", encodeAny(source, "png")));
    ASSERT_EQ(QImage(m_cropper->currentUrl()).size(), QSize(1400, 2048));
    // Frame 700: at scale 1 one view unit is two pixels.
    const struct {
        QRect frame;
        float scale;
        QRect pixels;
    } cases[] = {{{0, 0, 700, 700}, 1, {0, 0, 1400, 1400}},
                 {{0, 0, 700, 700}, 2, {0, 0, 700, 700}},
                 {{350, 700, 700, 700}, 2, {350, 700, 700, 700}},
                 {{100, 300, 700, 700}, 4, {50, 150, 350, 350}}};
    for (const auto& c : cases) {
        const QString path = crop(c.frame, c.scale);
        EXPECT_TRUE(path.startsWith(PictureCropper::workDirectory() + "/cropped_")) << path.toStdString();
        const QImage cropped = QImage(path).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(cropped.size(), c.pixels.size()) << c.scale;
        EXPECT_TRUE(cropped == source.copy(c.pixels)) << c.scale;
    }
}

TEST_F(PictureCropperTest, CroppingReadsTheViewAndRunsOffTheUiThread) {
    open(write("square.png", encodeAny(codedPicture(1400, 1400), "png")), true);
    m_cropper->setCropSize(700);
    m_cropper->setScale(2);
    m_cropper->setViewableArea(QRect(350, 700, 1000, 1000));
    EXPECT_EQ(m_cropper->cropSize(), 700);
    EXPECT_EQ(m_cropper->viewableArea(), QRect(350, 700, 1000, 1000));
    QThread* answeredOn = nullptr;
    QString croppedPath;
    QObject::connect(m_cropper, &PictureCropper::imageCropped, [&](QString cropped, QString) {
        answeredOn = QThread::currentThread();
        croppedPath = cropped;
    });
    QSignalSpy done(m_cropper, &PictureCropper::imageCropped);
    m_cropper->cropImage();
    auto* indicator = child<wm::rillwork::ActivityIndicator>("cropIndicator");
    auto* plate = child<wm::rillwork::Container>("indicatorPlate");
    EXPECT_TRUE(indicator->isRunning());
    EXPECT_EQ(plate->opacity(), 0.7f);
    EXPECT_EQ(plate->touchPropagationMode(), 0);
    EXPECT_TRUE(done.isEmpty()) << "the crop answers later";
    ASSERT_TRUE(done.wait(120000));
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_FALSE(indicator->isRunning());
    EXPECT_EQ(plate->opacity(), 0.0f);
    EXPECT_EQ(plate->touchPropagationMode(), 1);
    // Pixels 350..1049 across and down, brought to the frame's 700 units.
    const QImage cropped(croppedPath);
    EXPECT_EQ(cropped.size(), QSize(700, 700));
    EXPECT_EQ(done[0][1].toString(), m_cropper->originalUrl());
}

TEST_F(PictureCropperTest, AGifShowsTheToastAndComesBackUncroppedAtOnce) {
    const QString gif = write("moving.gif", encodeAny(gradientPicture(40, 30), "gif"));
    const int toastsBefore = wm::system::SystemToast::shownToasts().size();
    open(gif);
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), toastsBefore + 1);
    EXPECT_TRUE(m_cropper->currentUrl().endsWith("_moving.png")) << "shown as a prepared PNG";
    const wm::system::SystemToast* toast = m_cropper->toast().data();
    EXPECT_EQ(toast->body(), "This format is not supported for cropping.");
    EXPECT_EQ(toast->position(), 2);
    EXPECT_EQ(toast->modality(), 2);
    QSignalSpy cropped(m_cropper, &PictureCropper::imageCropped);
    m_cropper->cropImage();
    ASSERT_EQ(cropped.size(), 1);
    EXPECT_EQ(cropped[0][0].toString(), gif);
    EXPECT_EQ(cropped[0][1].toString(), gif);
}

TEST_F(PictureCropperTest, AFailedCropReportsFailedThenAnEmptyPath) {
    open(write("small.png", encodeAny(codedPicture(200, 100), "png")));
    const QStringList before = workFiles();
    QStringList order;
    QObject::connect(m_cropper, &PictureCropper::failed, [&](QString message) { order << "failed " + message; });
    QObject::connect(m_cropper, &PictureCropper::imageCropped,
                     [&](QString cropped, QString) { order << "cropped [" + cropped + "]"; });
    // The frame lies beyond the picture's right edge.
    crop(QRect(5000, 0, 100, 100), 1);
    EXPECT_EQ(order, QStringList({"failed Failed to crop picture", "cropped []"}));
    EXPECT_EQ(workFiles(), before) << "no file is left behind";
}

}  // namespace
}  // namespace pavui
