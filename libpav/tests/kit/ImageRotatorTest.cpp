// Picture rotation: the angle table, the EXIF number readers, loading, and JPEG files turned on disk
// (libjpeg sees the pixels, libexif the rewritten orientation).
#include "iface/tests/support.h"
#include "pavui/ExifHeader.h"
#include "pavui/ImageRotator.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

namespace pavui {
namespace {

TEST(ImageRotatorTest, DegreesBecomeQuarterTurnAnglesOrNone) {
    const struct {
        int degrees;
        std::int32_t angle;
    } cases[] = {{90, 102943},  {450, 102943}, {-270, 102943}, {180, 205887}, {-180, 205887}, {270, 308831},
                 {-90, 308831}, {0, 0},        {360, 0},       {45, 0},       {100, 0},       {-450, 308831}};
    for (const auto& c : cases) EXPECT_EQ(ImageRotator::rotationAngle(c.degrees), c.angle) << c.degrees;
}

TEST(ImageRotatorTest, ExifNumbersFollowTheDeclaredByteOrder) {
    // Odd offsets: the readers need no alignment.
    const unsigned char bytes[] = {0xAA, 0x00, 0x00, 0x00, 0x08, 0x01, 0x12};
    EXPECT_EQ(readExifLong(bytes + 1, true), 8u);
    EXPECT_EQ(readExifLong(bytes + 1, false), 134217728u);
    EXPECT_EQ(readExifShort(bytes + 5, true), 274);
    EXPECT_EQ(readExifShort(bytes + 5, false), 4609);
    const unsigned char high[] = {0xFF, 0xFE, 0xFD, 0xFC};
    EXPECT_EQ(readExifLong(high, true), 0xFFFEFDFCu);
    EXPECT_EQ(readExifLong(high, false), 0xFCFDFEFFu);
}

class RotatedFileTest : public ::testing::Test {
protected:
    QString write(const std::string& bytes, const QString& name = "picture.jpg") {
        const QString path = m_dir.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    static std::string read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
    // The orientation libexif reads, 0 without one, -1 without EXIF.
    static int exifOrientation(const std::string& jpeg) {
        ExifData* const exif =
            exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.data()), unsigned(jpeg.size()));
        if (!exif) return -1;
        int orientation = 0;
        if (ExifEntry* const entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
            orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        const bool any = exif->ifd[EXIF_IFD_0]->count > 0;
        exif_data_unref(exif);
        return any ? orientation : -1;
    }

    // The orientation in an APP1 segment after an APP0 segment that fills the first 256 bytes.
    static std::string exifPastTheHead(const std::string& jpeg, unsigned orientation) {
        std::string filler = "\xFF\xE0";
        filler += char(1);
        filler += char(44);
        filler += std::string(298, 'f');
        const std::string tagged = pav::testing::withExifOrientation(jpeg, orientation);
        return tagged.substr(0, 2) + filler + tagged.substr(2);
    }

    QTemporaryDir m_dir;
    const std::string m_jpeg = pav::testing::encodePicture(pav::testing::makePicture(80, 40), "jpeg", 95);
    const std::string m_png = pav::testing::encodePicture(pav::testing::makePicture(80, 40), "png");
};

TEST_F(RotatedFileTest, LoadingAnswersWhetherTheFileDecoded) {
    img_lib_t library = nullptr;
    ASSERT_EQ(img_lib_attach(&library), IMG_ERR_OK);
    img_t image;
    image.flags = IMG_W | IMG_H;
    ASSERT_TRUE(ImageRotator::loadImage(library, write(m_jpeg), &image));
    EXPECT_EQ(image.w, 80u);
    EXPECT_EQ(image.h, 40u);
    img_free(&image);
    EXPECT_FALSE(ImageRotator::loadImage(library, m_dir.path() + "/missing.jpg", &image));
    EXPECT_FALSE(ImageRotator::loadImage(library, write("no picture", "text.jpg"), &image));
    img_lib_detach(library);
}

TEST_F(RotatedFileTest, TheDisplayRotationFollowsAnOrientationAtTheStartOfAJpeg) {
    const struct {
        const char* what;
        std::string bytes;
        float degrees;
        int orientation;
        bool found;
    } cases[] = {
        {"upright", pav::testing::withExifOrientation(m_jpeg, 1), 0, 1, true},
        {"upside down", pav::testing::withExifOrientation(m_jpeg, 3), 180, 3, true},
        {"turned right", pav::testing::withExifOrientation(m_jpeg, 6), 90, 6, true},
        {"turned left", pav::testing::withExifOrientation(m_jpeg, 8), 270, 8, true},
        {"big-endian header", pav::testing::withExifOrientation(m_jpeg, 6, EXIF_BYTE_ORDER_MOTOROLA), 90, 6, true},
        {"mirrored", pav::testing::withExifOrientation(m_jpeg, 5), 0, 5, true},
        {"no EXIF", m_jpeg, 0, 1, false},
        {"tag past the first 256 bytes", exifPastTheHead(m_jpeg, 6), 0, 1, false},
        {"cut to 255 bytes", pav::testing::withExifOrientation(m_jpeg, 6).substr(0, 255), 0, 1, false},
        {"a PNG", m_png, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.bytes);
        EXPECT_EQ(ImageRotator::displayRotation(path), c.degrees);
        EXPECT_EQ(ImageRotator::exifRotation(path), c.degrees);
        int offset = 0;
        bool bigEndian = false;
        EXPECT_EQ(ImageRotator::readExifOrientation(path, &offset, &bigEndian), c.orientation);
        if (c.found) {
            // The offset is where the value lies in the file.
            ASSERT_GT(offset, 0);
            EXPECT_EQ(c.bytes[std::size_t(offset) + (bigEndian ? 1 : 0)], char(c.orientation));
        } else {
            EXPECT_EQ(offset, -1);
        }
    }
    EXPECT_EQ(ImageRotator::displayRotation(m_dir.path() + "/missing.jpg"), 0);
    EXPECT_EQ(ImageRotator::displayRotation(QString()), 0);
}

TEST_F(RotatedFileTest, AnOrientationAtTheStartIsRewrittenInPlaceComposedWithTheTurn) {
    const struct {
        int orientation;
        ExifByteOrder order;
        int degrees;
        int turned;
    } cases[] = {
        {1, EXIF_BYTE_ORDER_INTEL, 90, 6},    {6, EXIF_BYTE_ORDER_INTEL, 180, 8},
        {6, EXIF_BYTE_ORDER_INTEL, 90, 3},    {8, EXIF_BYTE_ORDER_INTEL, 90, 1},
        {3, EXIF_BYTE_ORDER_INTEL, -90, 6},   {1, EXIF_BYTE_ORDER_INTEL, -270, 6},
        {6, EXIF_BYTE_ORDER_MOTOROLA, 90, 3}, {8, EXIF_BYTE_ORDER_MOTOROLA, 180, 6},
        {2, EXIF_BYTE_ORDER_INTEL, 90, 7},    {5, EXIF_BYTE_ORDER_INTEL, 270, 4},
        {0, EXIF_BYTE_ORDER_INTEL, 180, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << (c.order == EXIF_BYTE_ORDER_INTEL ? " II " : " MM ")
                                        << c.degrees);
        const std::string tagged = pav::testing::withExifOrientation(m_jpeg, unsigned(c.orientation), c.order);
        const QString path = write(tagged);
        ASSERT_TRUE(ImageRotator::rotateFile(path, c.degrees));
        const std::string turned = read(path);
        EXPECT_EQ(exifOrientation(turned), c.turned);
        // Only the orientation's two bytes changed.
        ASSERT_EQ(turned.size(), tagged.size());
        int changed = 0;
        for (std::size_t i = 0; i < turned.size(); ++i) changed += turned[i] != tagged[i];
        EXPECT_LE(changed, 2);
    }
}

TEST_F(RotatedFileTest, OtherPicturesAreTurnedByTheirPixels) {
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        int degrees;
        int corner;  // of the red marker, clockwise from top-left
        bool portrait;
        int orientation;  // after; -1: no EXIF
    } cases[] = {
        {"no EXIF, a quarter turn", m_jpeg, "picture.jpg", 90, 1, true, -1},
        {"no EXIF, a half turn", m_jpeg, "picture.jpg", 180, 2, false, -1},
        {"no EXIF, a quarter turn back", m_jpeg, "picture.jpg", -90, 3, true, -1},
        {"late tag upright", exifPastTheHead(m_jpeg, 1), "picture.jpg", 90, 1, true, 1},
        {"late tag turned right, turned right again", exifPastTheHead(m_jpeg, 6), "picture.jpg", 90, 2, false, 1},
        {"late tag turned left, turned right", exifPastTheHead(m_jpeg, 8), "picture.jpg", 90, 0, false, 1},
        {"late tag upside down, a half turn", exifPastTheHead(m_jpeg, 3), "picture.jpg", 180, 0, false, 1},
        {"a PNG, a quarter turn", m_png, "picture.png", 90, 1, true, -1},
        {"a PNG, a half turn", m_png, "picture.png", 180, 2, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.bytes, c.name);
        ASSERT_TRUE(ImageRotator::rotateFile(path, c.degrees));
        const std::string turned = read(path);
        pav::testing::Decoded decoded;
        ASSERT_TRUE(QString(c.name).endsWith(".png") ? pav::testing::decodePng(turned, decoded)
                                                     : pav::testing::decodeJpeg(turned, decoded));
        EXPECT_EQ(decoded.width, c.portrait ? 40 : 80);
        EXPECT_EQ(decoded.markerCorner(), c.corner);
        EXPECT_EQ(exifOrientation(turned), c.orientation);
    }
}

TEST_F(RotatedFileTest, NoQuarterTurnLeavesTheFileAndAFailureKeepsIt) {
    const std::string tilted = pav::testing::withExifOrientation(m_jpeg, 6);
    const QString path = write(tilted);
    for (int degrees : {0, 360, 45}) {
        EXPECT_TRUE(ImageRotator::rotateFile(path, degrees));
        EXPECT_EQ(read(path), tilted);
    }
    EXPECT_FALSE(ImageRotator::rotateFile(m_dir.path() + "/missing.jpg", 90));
    const QString broken = write("\xFF\xD8 not really", "broken.jpg");
    EXPECT_FALSE(ImageRotator::rotateFile(broken, 90));
    EXPECT_EQ(read(broken), "\xFF\xD8 not really");
    // Decoded and turned, but no encoder writes the file's suffix.
    const QString unwritable = write(m_jpeg, "picture.xyz");
    EXPECT_FALSE(ImageRotator::rotateFile(unwritable, 90));
    EXPECT_EQ(read(unwritable), m_jpeg);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(RotatedFileTest, TheOrientationIsNeverWrittenOutsideTheFile) {
    const QString path = write(m_jpeg);
    for (int offset : {-1, int(m_jpeg.size()) - 1, int(m_jpeg.size())})
        EXPECT_FALSE(ImageRotator::writeExifOrientation(path, offset, false, 6)) << offset;
    EXPECT_EQ(read(path), m_jpeg);
    EXPECT_FALSE(ImageRotator::writeExifOrientation(m_dir.path() + "/missing.jpg", 0, false, 6));
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/missing.jpg"));
}

TEST_F(RotatedFileTest, TheBackgroundTurnSignalsItsResult) {
    const QString path = write(m_jpeg);
    const QString missing = m_dir.path() + "/missing.jpg";
    for (const auto& c : {std::make_pair(path, true), std::make_pair(missing, false)}) {
        ImageRotator rotator;
        QEventLoop loop;
        QList<bool> results;
        QObject::connect(&rotator, &ImageRotator::rotationCompleted, &loop, [&](bool success) {
            results << success;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        rotator.rotate(c.first, 90);
        loop.exec();
        EXPECT_EQ(results, QList<bool>({c.second}));
    }
    pav::testing::Decoded decoded;
    ASSERT_TRUE(pav::testing::decodeJpeg(read(path), decoded));
    EXPECT_EQ(decoded.markerCorner(), 1);
}

TEST_F(RotatedFileTest, ANewRotationReplacesTheReportedOneAndRelativePathsLieUnderTheAccountsRoot) {
    ImageRotator::setAccountsRoot(m_dir.path() + "/");
    const std::string tagged = pav::testing::withExifOrientation(m_jpeg, 6);
    write(tagged);
    ImageRotator rotator;
    QEventLoop loop;
    QList<bool> results;
    bool onThisThread = false;
    QObject::connect(&rotator, &ImageRotator::rotationCompleted, &loop, [&](bool success) {
        results << success;
        onThisThread = QThread::currentThread() == loop.thread();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    rotator.rotate(m_dir.path() + "/missing.jpg", 90);
    rotator.rotate("../../../../picture.jpg", 180);
    loop.exec();
    QThreadPool::globalInstance()->waitForDone();
    iface::testing::turnLoop();
    ImageRotator::setAccountsRoot(QString());
    EXPECT_EQ(results, QList<bool>({true}));
    EXPECT_TRUE(onThisThread);
    EXPECT_EQ(exifOrientation(read(m_dir.path() + "/picture.jpg")), 8);
}

TEST(ExifHeaderTest, ADamagedHeaderReadsAsUpright) {
    const std::string jpeg = pav::testing::encodePicture(pav::testing::makePicture(8, 8), "jpeg");
    std::string damaged = pav::testing::withExifOrientation(jpeg, 6);
    // The first directory's offset now points past the segment.
    damaged[2 + 2 + 2 + 6 + 4] = char(0x7F);
    const struct {
        const char* what;
        std::string bytes;
        int orientation;
        bool segment;
    } cases[] = {
        {"tagged", pav::testing::withExifOrientation(jpeg, 6), 6, true},
        {"plain", jpeg, 1, false},
        {"directory out of range", damaged, 1, true},
        {"cut short", pav::testing::withExifOrientation(jpeg, 6).substr(0, 20), 1, false},
        {"not a JPEG", "GIF89a", 1, false},
    };
    for (const auto& c : cases) {
        const ExifHeader header = ExifHeader::read(QByteArray::fromStdString(c.bytes));
        EXPECT_EQ(header.orientation, c.orientation) << c.what;
        EXPECT_EQ(header.segment >= 0, c.segment) << c.what;
    }
}

}  // namespace
}  // namespace pavui
