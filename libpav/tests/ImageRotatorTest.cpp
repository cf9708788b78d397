// Picture rotation: the angle table, the EXIF number readers, loading, and JPEG files turned on disk
// (libjpeg sees the pixels, libexif the rewritten orientation).
#include "iface/tests/support.h"
#include "pavui/ExifHeader.h"
#include "pavui/ImageRotator.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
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

    QTemporaryDir m_dir;
    const std::string m_jpeg = pav::testing::encodePicture(pav::testing::makePicture(80, 40), "jpeg", 95);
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

TEST_F(RotatedFileTest, AJpegIsTurnedFromItsUprightViewAndItsOrientationRewritten) {
    const struct {
        const char* what;
        int orientation;  // 0: no EXIF
        int degrees;
        int corner;  // of the red marker, clockwise from top-left
        bool portrait;
    } cases[] = {
        {"no EXIF, a quarter turn", 0, 90, 1, true},
        {"no EXIF, a half turn", 0, 180, 2, false},
        {"no EXIF, a quarter turn back", 0, -90, 3, true},
        {"upright EXIF", 1, 90, 1, true},
        {"shown turned right, turned right again", 6, 90, 2, false},
        {"shown turned left, turned right", 8, 90, 0, false},
        {"upside down, a half turn", 3, 180, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.orientation ? pav::testing::withExifOrientation(m_jpeg, c.orientation) : m_jpeg);
        ASSERT_TRUE(ImageRotator::rotateFile(path, c.degrees));
        const std::string turned = read(path);
        pav::testing::Decoded decoded;
        ASSERT_TRUE(pav::testing::decodeJpeg(turned, decoded));
        EXPECT_EQ(decoded.width, c.portrait ? 40 : 80);
        EXPECT_EQ(decoded.markerCorner(), c.corner);
        EXPECT_EQ(exifOrientation(turned), c.orientation ? 1 : -1);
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
