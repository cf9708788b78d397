#include "pavcore/core/core/detail/ImageProcessor.h"

#include "runtime/os/OpenFile.h"
#include "testing/LogCapture.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"
#include "testing/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>

namespace {

using pav::core::detail::ImageProcessor;
using pav::testing::Decoded;
using pav::testing::encodeAny;
using pav::testing::makePicture;

class ImageProcessorTest : public ::testing::Test {
protected:
    ImageProcessorTest() : m_processor(m_dir.str()) {}

    orv::os::OpenFile input(std::string const& bytes, std::string const& name = "in") {
        pav::testing::writeBytes(m_dir.file(name), bytes);
        return orv::os::open(m_dir.file(name), O_RDONLY);
    }
    orv::os::OpenFile output() { return orv::os::openWithMode(m_dir.file("out"), O_RDWR | O_CREAT | O_TRUNC, 0600); }

    // Runs fitPicture and decodes a converted result with libjpeg.
    bool fit(std::string const& bytes, ImageProcessor::Rules const& rules, Decoded& decoded, bool& converted,
             std::string& mimeType, std::size_t* size = nullptr) {
        orv::os::OpenFile in = input(bytes);
        orv::os::OpenFile out = output();
        if (!m_processor.fitPicture("label", in, rules, out, mimeType, converted)) return false;
        std::string written = pav::testing::readBytes(m_dir.file("out"));
        if (size) *size = written.size();
        if (converted) {
            EXPECT_TRUE(pav::testing::decodeJpeg(written, decoded));
        }
        return true;
    }

    pav::testing::TempDir m_dir;
    pav::testing::LogCapture m_log;
    ImageProcessor m_processor;
};

ImageProcessor::Rules const smallRules{333, 333, 15360, {35, 25, 10}};
ImageProcessor::Rules const wideRules{640, 480, 56320, {35, 25, 10}};

TEST_F(ImageProcessorTest, SupportedTypesAreExactlyTheFive) {
    for (char const* type : {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff"})
        EXPECT_TRUE(ImageProcessor::isSupportedMimeType(type)) << type;
    for (char const* type : {"image/JPEG", "image/jpg", "image/x-portable-pixmap", "", "text/plain"})
        EXPECT_FALSE(ImageProcessor::isSupportedMimeType(type)) << type;
    EXPECT_EQ(m_dir.file("temp"), m_processor.tempFile());
}

TEST_F(ImageProcessorTest, PrintsIdentitiesAndRules) {
    std::ostringstream text;
    text << ImageProcessor::Identity{640, 480, 51234} << "|" << wideRules;
    EXPECT_EQ("640x480 size=51234|640x480 size=56320", text.str());
}

// A picture within every limit is only looked at: its own bytes come back, nothing is encoded.
TEST_F(ImageProcessorTest, PictureThatFitsIsLeftAsItIs) {
    std::string png = encodeAny(makePicture(300, 200), "png");
    ASSERT_LE(png.size(), 15360u);
    orv::os::OpenFile in = input(png);
    orv::os::OpenFile out = output();
    std::string mimeType;
    bool converted = true;
    ASSERT_TRUE(m_processor.fitPicture("label", in, smallRules, out, mimeType, converted));
    EXPECT_FALSE(converted);
    EXPECT_EQ("image/png", mimeType);
    EXPECT_EQ(0, ::lseek(out.fd(), 0, SEEK_END));
    EXPECT_TRUE(m_log.contains("pav::core::detail::ImageProcessor[label]: Image is 300x200 size=" +
                               std::to_string(png.size()) + " image/png which is already <= 333x333 size=15360"));
    EXPECT_FALSE(m_log.contains("Freeing image memory"));

    std::string data;
    converted = true;
    ASSERT_TRUE(m_processor.fitPictureData("label", in, smallRules, data, mimeType, converted));
    EXPECT_FALSE(converted);
    EXPECT_EQ(png, data);
    Decoded decoded;
    ASSERT_TRUE(pav::testing::decodePng(data, decoded));
    EXPECT_EQ(300, decoded.width);
    EXPECT_EQ(200, decoded.height);
    EXPECT_EQ(0, decoded.markerCorner());
    EXPECT_FALSE(boost::filesystem::exists(m_processor.tempFile()));
}

// Too many bytes at a size within the box: scaled to its own size (never enlarged) and re-encoded.
TEST_F(ImageProcessorTest, PictureTooLargeInBytesIsReencodedAtItsSize) {
    std::string png = encodeAny(makePicture(300, 200, true), "png");
    ASSERT_GT(png.size(), 15360u);
    orv::os::OpenFile in = input(png);
    std::string data, mimeType;
    bool converted = false;
    ASSERT_TRUE(m_processor.fitPictureData("label", in, smallRules, data, mimeType, converted));
    EXPECT_TRUE(converted);
    EXPECT_EQ("image/jpeg", mimeType);
    EXPECT_LE(data.size(), 15360u);
    Decoded decoded;
    ASSERT_TRUE(pav::testing::decodeJpeg(data, decoded));
    EXPECT_EQ(300, decoded.width);
    EXPECT_EQ(200, decoded.height);
    EXPECT_TRUE(m_log.contains(": Resized image to 300x200"));
    EXPECT_FALSE(boost::filesystem::exists(m_processor.tempFile()));
}

// Width is fixed when the picture is wider than the box's ratio, else the height (equal ratios too).
TEST_F(ImageProcessorTest, ScalesIntoTheBoxByOneDimension) {
    struct Case {
        int width, height, expectWidth, expectHeight;
        bool noisy;
    } const cases[] = {
        {4000, 2000, 640, 320, false}, {3000, 4000, 360, 480, false}, {640, 480, 640, 480, true},
        {4000, 3000, 640, 480, false}, {100, 1000, 48, 480, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string jpeg = encodeAny(makePicture(c.width, c.height, c.noisy), "jpeg", 95);
        if (c.noisy) {
            ASSERT_GT(jpeg.size(), wideRules.maxBytes);
        }
        Decoded decoded;
        bool converted = false;
        std::string mimeType;
        ASSERT_TRUE(fit(jpeg, wideRules, decoded, converted, mimeType));
        EXPECT_TRUE(converted);
        EXPECT_EQ(c.expectWidth, decoded.width);
        EXPECT_EQ(c.expectHeight, decoded.height);
        EXPECT_EQ(0, decoded.markerCorner());
    }
}

// Only orientations 3, 6 and 8 turn the picture; the oracle finds the marker where the turn put it.
TEST_F(ImageProcessorTest, TurnsJpegUprightByExifOrientation) {
    std::string jpeg = encodeAny(makePicture(200, 100), "jpeg", 90);
    ImageProcessor::Rules const rules{100, 100, 15360, {35, 25, 10}};
    struct Case {
        unsigned orientation;
        int width, height, corner;
    } const cases[] = {{1, 100, 50, 0}, {2, 100, 50, 0}, {3, 100, 50, 2}, {4, 100, 50, 0},
                       {5, 100, 50, 0}, {6, 50, 100, 1}, {7, 100, 50, 0}, {8, 50, 100, 3}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.orientation);
        m_log.clear();
        Decoded decoded;
        bool converted = false;
        std::string mimeType;
        ASSERT_TRUE(fit(pav::testing::withExifOrientation(jpeg, c.orientation), rules, decoded, converted, mimeType));
        EXPECT_EQ(c.width, decoded.width);
        EXPECT_EQ(c.height, decoded.height);
        EXPECT_EQ(c.corner, decoded.markerCorner());
        EXPECT_TRUE(m_log.contains(" exifOrientation=" + std::to_string(c.orientation)));
        EXPECT_EQ(c.corner != 0, m_log.contains(": Rotated image to canonical orientation"));
    }
}

// Every picture type loads, scales and comes out as JPEG; they carry no EXIF block, so none is turned.
TEST_F(ImageProcessorTest, ConvertsEveryPictureType) {
    for (char const* format : {"jpeg", "png", "gif", "bmp", "tiff"}) {
        SCOPED_TRACE(format);
        m_log.clear();
        Decoded decoded;
        bool converted = false;
        std::string mimeType;
        ASSERT_TRUE(fit(encodeAny(makePicture(800, 400), format), smallRules, decoded, converted, mimeType));
        EXPECT_TRUE(converted);
        EXPECT_EQ("image/jpeg", mimeType);
        EXPECT_EQ(333, decoded.width);
        EXPECT_EQ(167, decoded.height);
        EXPECT_EQ(0, decoded.markerCorner());
        EXPECT_TRUE(m_log.contains(" exifOrientation=none"));
    }
}

// The fit test reads the header of every picture type and names its type.
TEST_F(ImageProcessorTest, FindsEveryPictureTypeFitting) {
    struct Case {
        char const* format;
        char const* mime;
    } const cases[] = {{"jpeg", "image/jpeg"},
                       {"png", "image/png"},
                       {"gif", "image/gif"},
                       {"bmp", "image/bmp"},
                       {"tiff", "image/tiff"}};
    ImageProcessor::Rules const roomy{640, 480, 1000000, {35}};
    for (auto const& c : cases) {
        Decoded decoded;
        bool converted = true;
        std::string mimeType;
        ASSERT_TRUE(fit(encodeAny(makePicture(320, 240), c.format), roomy, decoded, converted, mimeType)) << c.format;
        EXPECT_FALSE(converted) << c.format;
        EXPECT_EQ(c.mime, mimeType);
    }
    EXPECT_FALSE(m_log.contains("Freeing image memory"));
}

// The qualities are tried in order until one fits; the output file is rewritten in place each time.
TEST_F(ImageProcessorTest, LowersTheQualityUntilTheBudget) {
    QImage picture = makePicture(320, 240, true);
    std::size_t high = encodeAny(picture, "jpeg", 90).size(), low = encodeAny(picture, "jpeg", 10).size();
    ASSERT_LT(low, high);
    ImageProcessor::Rules const rules{640, 480, std::uint32_t((low + high) / 2), {90, 10}};
    Decoded decoded;
    bool converted = false;
    std::string mimeType;
    std::size_t size = 0;
    ASSERT_TRUE(fit(encodeAny(picture, "png"), rules, decoded, converted, mimeType, &size));
    EXPECT_EQ(low, size);
    EXPECT_TRUE(m_log.contains(": Resulting image/jpeg at quality=90 is too large; size=" + std::to_string(high)));
    EXPECT_TRUE(
        m_log.contains(": Successfully resized into 320x240 image/jpeg quality=10 size=" + std::to_string(low)));

    ImageProcessor::Rules const impossible{640, 480, 100, {90, 10}};
    EXPECT_FALSE(fit(encodeAny(picture, "png"), impossible, decoded, converted, mimeType));
    EXPECT_TRUE(m_log.contains(": No reduction in quality will allow image to be encoded as <= 100 bytes; giving up"));
    m_log.clear();
    ImageProcessor::Rules const noQualities{100, 100, 15360, {}};
    EXPECT_FALSE(fit(encodeAny(picture, "png"), noQualities, decoded, converted, mimeType));
    EXPECT_TRUE(m_log.contains(": Resized image to 100x75"));
    EXPECT_TRUE(m_log.contains(": No reduction in quality will allow image to be encoded as <= 15360 bytes"));
}

TEST_F(ImageProcessorTest, RefusesWhatIsNoSupportedPicture) {
    Decoded decoded;
    bool converted = false;
    std::string mimeType;
    EXPECT_FALSE(fit("this is a text file and no picture", smallRules, decoded, converted, mimeType));
    EXPECT_TRUE(m_log.contains(": Unable to load as a picture: result="));
    EXPECT_FALSE(fit(encodeAny(makePicture(40, 40), "ppm"), smallRules, decoded, converted, mimeType));
    EXPECT_TRUE(m_log.contains(": MIME type=\"image/x-portable-pixmap\" is not a supported picture MIME type"));
    std::string data;
    orv::os::OpenFile in = input("no picture");
    EXPECT_FALSE(m_processor.fitPictureData("label", in, smallRules, data, mimeType, converted));
    EXPECT_FALSE(boost::filesystem::exists(m_processor.tempFile()));
}

// A picture above the pixel cap is refused from its header; one that already fits is still taken.
TEST_F(ImageProcessorTest, RefusesPicturesAboveThePixelCap) {
    ImageProcessor capped(m_dir.str(), 10000);
    std::string mimeType;
    bool converted = false;
    orv::os::OpenFile big = input(encodeAny(makePicture(200, 100), "png"));
    orv::os::OpenFile out = output();
    ImageProcessor::Rules const box{100, 100, 15360, {35}};
    EXPECT_FALSE(capped.fitPicture("label", big, box, out, mimeType, converted));
    EXPECT_TRUE(m_log.contains(": Image is 200x100 which exceeds the pixel limit=10000"));
    EXPECT_FALSE(m_log.contains("Freeing image memory"));
    ImageProcessor::Rules const roomy{333, 333, 1000000, {35}};
    EXPECT_TRUE(capped.fitPicture("label", big, roomy, out, mimeType, converted));
    EXPECT_FALSE(converted);
}

TEST_F(ImageProcessorTest, IdentifiesFromTheHeader) {
    std::string png = encodeAny(makePicture(300, 200), "png");
    pav::testing::writeBytes(m_dir.file("a.png"), png);
    auto identity = m_processor.identify(m_dir.file("a.png"));
    ASSERT_TRUE(identity);
    EXPECT_EQ(300u, identity->width);
    EXPECT_EQ(200u, identity->height);
    EXPECT_EQ(png.size(), identity->size);
    pav::testing::writeBytes(m_dir.file("a.txt"), "text");
    EXPECT_FALSE(m_processor.identify(m_dir.file("a.txt")));
    EXPECT_TRUE(m_log.contains(": Can't identify image: error="));
    EXPECT_FALSE(m_processor.identify(m_dir.file("missing")));
    EXPECT_TRUE(m_log.contains(": Can't stat(): "));
    for (auto const& line : m_log.lines()) EXPECT_EQ(std::string::npos, line.find(m_dir.str())) << line;
}

// The scratch file can't be made in a folder the service may not write: the call fails cleanly.
TEST(ImageProcessorUnprivileged, FailsWithoutAWritableScratchFolder) {
    if (pav::testing::rerunUnprivileged()) return;
    pav::testing::TempDir dir;
    boost::filesystem::create_directory(dir.path() / "ro");
    ImageProcessor processor(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0555);
    pav::testing::writeBytes(dir.file("in"), encodeAny(makePicture(300, 200, true), "png"));
    orv::os::OpenFile in = orv::os::open(dir.file("in"), O_RDONLY);
    pav::testing::LogCapture log;
    std::string data, mimeType;
    bool converted = false;
    EXPECT_FALSE(processor.fitPictureData("label", in, smallRules, data, mimeType, converted));
    EXPECT_TRUE(log.contains(": Can't open temporary file=" + processor.tempFile() +
                             ": orv::os::system_error: Permission denied"));
}

}  // namespace
