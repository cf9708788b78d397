// The picture checks and working copies over pictures made in the test (Qt writes them, libjpeg and
// libpng decode the results, Python's base64 measures Base64 text), with HOME in a temporary folder.
#include "iface/tests/support.h"
#include "pavui/ImageUtil.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <limits>

namespace pavui {
namespace {

using pav::testing::Decoded;
using pav::testing::encodeAny;
using pav::testing::makePicture;

// The size of the file's Base64 text as Python's base64 writes it.
qint64 base64Length(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {"-c", "import base64,sys; print(len(base64.b64encode(open(sys.argv[1],'rb').read())))", path});
    EXPECT_TRUE(python.waitForFinished()) << "python3 did not run";
    return python.readAllStandardOutput().trimmed().toLongLong();
}

// Width and height through libjpeg or libpng; 0 by 0 when neither decodes it.
QSize decodedSize(const QString& path) {
    const std::string bytes = pav::testing::readBytes(path.toStdString());
    Decoded decoded;
    if (!pav::testing::decodeJpeg(bytes, decoded) && !pav::testing::decodePng(bytes, decoded)) return QSize();
    return QSize(decoded.width, decoded.height);
}

class ImageUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_root.filePath("home")));
        m_transfer = m_root.filePath("home/tmp/transfer");
        m_pictures = m_root.filePath("pictures");
        ASSERT_TRUE(QDir().mkpath(m_pictures));
    }
    void TearDown() override { qputenv("HOME", m_oldHome); }

    QString write(const QString& name, const std::string& bytes) {
        const QString path = m_pictures + "/" + name;
        pav::testing::writeBytes(path.toStdString(), bytes);
        return path;
    }
    QStringList workingFiles() const { return QDir(m_transfer).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_root;
    QByteArray m_oldHome;
    QString m_transfer, m_pictures;
};

TEST_F(ImageUtilTest, FormatsAreNamedByContentElseBySuffix) {
    const std::string png = encodeAny(makePicture(20, 10), "png");
    const struct {
        const char* name;
        std::string bytes;
        const char* format;
        bool common, imageLib, qt, display, decode;
    } cases[] = {
        {"a.jpg", encodeAny(makePicture(20, 10), "jpeg"), "JPEG", true, true, true, true, true},
        {"a.png", png, "PNG", true, true, true, true, true},
        {"a.gif", encodeAny(makePicture(20, 10), "gif"), "GIF", true, true, true, true, true},
        {"a.bmp", encodeAny(makePicture(20, 10), "bmp"), "BMP", false, true, true, false, true},
        {"a.ico", encodeAny(makePicture(20, 10), "ico"), "ICO", false, false, false, false, false},
        {"png named.jpg", png, "PNG", true, true, true, true, true},
        {"garbage.jpeg", "not a picture", "JPEG", true, true, true, true, false},
        {"garbage", "not a picture", "", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.name, c.bytes);
        EXPECT_EQ(ImageUtil::imageFormat(path), c.format);
        EXPECT_EQ(ImageUtil::isCommonFormat(path), c.common);
        EXPECT_EQ(ImageUtil::isImageLibFormat(path), c.imageLib);
        EXPECT_EQ(ImageUtil::isQtFormat(path), c.qt);
        EXPECT_EQ(ImageUtil::canDisplay(path), c.display);
        EXPECT_EQ(ImageUtil::canDecode(path), c.decode);
    }
    EXPECT_FALSE(ImageUtil::canDisplay(m_pictures + "/missing.png"));
}

TEST_F(ImageUtilTest, FittingKeepsTheAspectWithinTheBox) {
    const struct {
        int width, height, maxWidth, maxHeight;
        QSize fitted;
    } cases[] = {
        {1000, 500, 333, 333, {333, 167}},
        {500, 1000, 333, 333, {167, 333}},
        {400, 100, 200, 40, {160, 40}},
        {100, 400, 40, 200, {40, 160}},
        {200, 100, 200, 100, {200, 100}},
        {50, 60, 333, 333, {50, 60}},
        {300, 300, std::numeric_limits<int>::max(), 100, {100, 100}},
    };
    for (const auto& c : cases) {
        const QImage fitted = ImageUtil::fitWithin(makePicture(c.width, c.height), c.maxWidth, c.maxHeight);
        EXPECT_EQ(fitted.size(), c.fitted) << c.width << "x" << c.height << " in " << c.maxWidth << "x" << c.maxHeight;
    }
    // Nothing to fit, even in no box.
    EXPECT_TRUE(ImageUtil::fitWithin(QImage(), -1, -1).isNull());
}

TEST_F(ImageUtilTest, ScalingDownWritesOnlyAPictureThatDoesNotFit) {
    const QString large = write("large.jpg", encodeAny(makePicture(600, 300), "jpeg"));
    const QString small = write("small.png", encodeAny(makePicture(60, 30), "png"));
    const QString out = m_pictures + "/out.png";
    EXPECT_FALSE(ImageUtil::scaleDownFile(small, out, 100, 100));
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_TRUE(ImageUtil::scaleDownFile(large, out, 100, 100));
    EXPECT_EQ(decodedSize(out), QSize(100, 50));
    // No writer for the suffix: nothing is left under the name.
    EXPECT_FALSE(ImageUtil::scaleDownFile(large, m_pictures + "/out.xyz", 100, 100));
    EXPECT_FALSE(QFile::exists(m_pictures + "/out.xyz"));
}

TEST_F(ImageUtilTest, ShrinkingMeetsTheByteLimitOrLeavesTheDestination) {
    // Noise compresses badly: about 3 bytes a pixel as PNG.
    const QString noisy = write("noisy.png", encodeAny(makePicture(200, 150, true), "png"));
    const qint64 noisySize = QFileInfo(noisy).size();
    const qint64 noLimit = std::numeric_limits<qint64>::max();
    const struct {
        const char* what;
        QString source;
        const char* destination;
        qint64 limit;
        bool asBase64;
        bool result;
    } cases[] = {
        {"to a third of the bytes", noisy, "out.png", noisySize / 3, false, true},
        {"to a third as Base64", noisy, "out.png", noisySize / 3, true, true},
        {"as a JPEG", noisy, "out.jpg", 5000, false, true},
        {"in place", "", "copy.png", noisySize / 4, false, true},
        {"within the limit already", noisy, "kept.png", noisySize, false, false},
        {"within the limit as Base64", noisy, "kept.png", (noisySize + 2) / 3 * 4, true, false},
        {"no limit", noisy, "kept.png", noLimit, true, false},
        {"an unreadable source", m_pictures + "/missing.png", "kept.png", 10, false, false},
        {"out of reach", noisy, "out.png", 10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString destination = m_pictures + "/" + c.destination;
        QFile::remove(destination);
        if (QString(c.destination) == "copy.png") QFile::copy(noisy, destination);
        if (QString(c.destination) == "kept.png") pav::testing::writeBytes(destination.toStdString(), "old");
        const QString source = c.source.isEmpty() ? destination : c.source;
        EXPECT_EQ(ImageUtil::shrinkFileToSize(source, destination, c.limit, c.asBase64), c.result);
        if (QString(c.destination) == "kept.png") {
            EXPECT_EQ(pav::testing::readBytes(destination.toStdString()), "old");
            continue;
        }
        const QSize size = decodedSize(destination);
        ASSERT_TRUE(size.isValid());
        // Smaller, the aspect kept.
        EXPECT_LT(size.width(), 200);
        EXPECT_NEAR(size.width() * 150.0 / 200, size.height(), 1.0);
        if (c.result) {
            EXPECT_LE(c.asBase64 ? base64Length(destination) : QFileInfo(destination).size(), c.limit);
        }
    }
    EXPECT_TRUE(pavui::shrinkImageFile(noisy, m_pictures + "/named.png", noisySize / 2, false));
    EXPECT_LE(QFileInfo(m_pictures + "/named.png").size(), noisySize / 2);
}

TEST_F(ImageUtilTest, SafePicturesAreTheFileOrAWorkingCopyWithinTheLimits) {
    const auto noisyJpeg = [](int w, int h) { return encodeAny(makePicture(w, h, true), "jpeg", 90); };
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        bool gifAllowed;
        const char* result;  // "=" for the file itself, "" for none, else a working file
        QSize size;          // of the result, when given
        QStringList left;    // working files after
    } cases[] = {
        {"a small PNG", "small.png", encodeAny(makePicture(200, 200), "png"), true, "=", {200, 200}, {}},
        {"a large JPEG",
         "large.jpg",
         noisyJpeg(1000, 500),
         true,
         "pavResizedAvatar.JPEG",
         {},
         {"pavResizedAvatar.JPEG"}},
        {"a BMP",
         "a.bmp",
         encodeAny(makePicture(100, 80), "bmp"),
         true,
         "pavSafePicture.jpg",
         {100, 80},
         {"pavSafePicture.jpg"}},
        {"a large BMP",
         "large.bmp",
         encodeAny(makePicture(800, 800, true), "bmp"),
         true,
         "pavResizedAvatar.jpg",
         {333, 333},
         {"pavResizedAvatar.jpg"}},
        {"an icon",
         "a.ico",
         encodeAny(makePicture(64, 64), "ico"),
         true,
         "pavSafePicture.png",
         {64, 64},
         {"pavSafePicture.png"}},
        {"a GIF allowed", "a.gif", encodeAny(makePicture(50, 40), "gif"), true, "=", {}, {}},
        {"a GIF not allowed",
         "a.gif",
         encodeAny(makePicture(50, 40), "gif"),
         false,
         "pavSafePicture.png",
         {50, 40},
         {"pavSafePicture.png"}},
        {"a large GIF allowed",
         "large.gif",
         encodeAny(makePicture(500, 400), "gif"),
         true,
         "pavResizedAvatar.png",
         {333, 267},
         {"pavResizedAvatar.png"}},
        {"a PNG named .jpg", "png.jpg", encodeAny(makePicture(60, 60), "png"), true, "=", {60, 60}, {}},
        {"no picture", "garbage.jpeg", "not a picture", true, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(m_transfer).removeRecursively();
        const QString path = write(c.name, c.bytes);
        const QString result = ImageUtil::safePicture(path, 333, 333, 32768, c.gifAllowed);
        const QString expected = QString(c.result) == "=" ? path : QString(c.result);
        if (expected.isEmpty() || expected == path) {
            EXPECT_EQ(result, expected);
        } else {
            EXPECT_EQ(result, m_transfer + "/" + expected);
        }
        EXPECT_EQ(workingFiles(), c.left);
        if (c.size.isValid()) {
            EXPECT_EQ(decodedSize(result).isValid() ? decodedSize(result) : QImage(result).size(), c.size);
        }
        if (!result.isEmpty()) {
            EXPECT_LE(QFileInfo(result).size(), 32768);
        }
    }
    EXPECT_EQ(ImageUtil::safePicture(m_pictures + "/missing.png", 333, 333, 32768, true), "");
}

TEST_F(ImageUtilTest, AnAvatarIsScaledToTheBoxAndShrunkTowardsTheLimit) {
    const QString path = write("wide.jpg", encodeAny(makePicture(1000, 500, true), "jpeg", 95));
    const QString avatar = ImageUtil::avatarPicture(path);
    ASSERT_EQ(avatar, m_transfer + "/pavResizedAvatar.JPEG");
    const QSize size = decodedSize(avatar);
    EXPECT_LE(size.width(), 333);
    EXPECT_NEAR(size.height(), size.width() / 2.0, 1.0);
    EXPECT_LE(QFileInfo(avatar).size(), 32768);
    // The avatar is already one: used as it is, its working copy kept.
    EXPECT_EQ(ImageUtil::avatarPicture(avatar), avatar);
    EXPECT_EQ(decodedSize(avatar), size);
}

TEST_F(ImageUtilTest, AWorkingFileGivenAsThePictureIsReplacedWholeNeverRemoved) {
    ASSERT_TRUE(QDir().mkpath(m_transfer));
    const QString copy = m_transfer + "/pavSafePicture.png";
    pav::testing::writeBytes(copy.toStdString(), encodeAny(makePicture(40, 30), "gif"));
    EXPECT_EQ(ImageUtil::safePicture(copy, 333, 333, 32768, false), copy);
    EXPECT_EQ(decodedSize(copy), QSize(40, 30));
    // Converted, then scaled: the picture given stays.
    pav::testing::writeBytes(copy.toStdString(), encodeAny(makePicture(400, 300), "gif"));
    EXPECT_EQ(ImageUtil::safePicture(copy, 200, 200, 32768, false), m_transfer + "/pavResizedAvatar.png");
    EXPECT_EQ(decodedSize(m_transfer + "/pavResizedAvatar.png"), QSize(200, 150));
    EXPECT_EQ(decodedSize(copy), QSize(400, 300));
}

}  // namespace
}  // namespace pavui
