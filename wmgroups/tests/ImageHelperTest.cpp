// The image helper over JPEGs made at test time; results are read back with libjpeg (sizes, pixels,
// quantisation tables for the quality) and libexif (orientation, thumbnail), never compared by bytes.
#include "platform/img/ExifDataHelper.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/veridia/ImageHelper.h"
#include "wmgroups/veridia/ResizePolicy.h"
#include "wmgroups/veridia/exceptions.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <sys/stat.h>

#include <boost/filesystem/operations.hpp>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using pav::testing::Decoded;
using pav::testing::makePicture;
using tuq::veridia::ImageHelper;
namespace veridia = tuq::veridia;

// The EXIF block (with its "Exif" header) of an orientation and, when given, an embedded thumbnail.
std::string exifBlock(unsigned orientation, ExifByteOrder order, std::string const& thumbnail) {
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, order);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, order, ExifShort(orientation));
    if (!thumbnail.empty()) {
        exif->data = static_cast<unsigned char*>(std::malloc(thumbnail.size()));
        std::memcpy(exif->data, thumbnail.data(), thumbnail.size());
        exif->size = unsigned(thumbnail.size());
    }
    unsigned char* data = nullptr;
    unsigned size = 0;
    exif_data_save_data(exif, &data, &size);
    std::string block(reinterpret_cast<char*>(data), size);
    std::free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return block;
}

std::string withExif(std::string const& jpeg, std::string const& block) {
    std::size_t const length = block.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return jpeg.substr(0, 2) + segment + block + jpeg.substr(2);
}

// The markers of the segments before the scan, with "X" for an EXIF APP1.
std::string segmentsOf(std::string const& jpeg) {
    std::string out;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        unsigned char const marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xDA) break;
        std::size_t const length =
            (std::size_t(static_cast<unsigned char>(jpeg[at + 2])) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (marker == 0xE0) out += "J";
        if (marker == 0xE1) out += jpeg.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0 ? "X" : "1";
        at += 2 + length;
    }
    return out;
}

struct ExifSeen {
    bool present = false;
    int orientation = -1;
    unsigned thumbnailSize = 0;
};

ExifSeen exifOf(std::string const& path) {
    ExifSeen seen;
    ExifData* exif = exif_data_new_from_file(path.c_str());
    if (!exif) return seen;
    seen.present = true;
    if (ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        seen.orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    seen.thumbnailSize = exif->data ? exif->size : 0;
    exif_data_unref(exif);
    return seen;
}

// The first luminance quantisation value libjpeg reads, and what the IJG scaling gives for a quality.
int firstQuantValue(std::string const& bytes) {
    jpeg_decompress_struct info;
    pav::testing::detail::JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &pav::testing::detail::onJpegError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<unsigned char const*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    int const value = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : -1;
    jpeg_destroy_decompress(&info);
    return value;
}
int quantValueForQuality(int quality) {
    int const scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    return std::max(1, std::min(255, (16 * scale + 50) / 100));
}

class ImageHelperTest : public ::testing::Test {
protected:
    ImageHelper& helper() {
        if (!m_helper) m_helper = std::make_unique<ImageHelper>(orv::os::Permissions(0640, -1, -1), m_limits);
        return *m_helper;
    }
    std::string write(std::string const& name, std::string const& bytes) {
        std::string const path = m_dir.file(name);
        pav::testing::writeBytes(path, bytes);
        return path;
    }
    std::string jpeg(std::string const& name, int width, int height, bool noisy = false, int quality = 90) {
        return write(name, pav::testing::encodePicture(makePicture(width, height, noisy), "jpeg", quality));
    }
    Decoded decoded(std::string const& path) {
        Decoded out;
        EXPECT_TRUE(pav::testing::decodeJpeg(pav::testing::readBytes(path), out)) << path;
        return out;
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (auto const& entry : boost::filesystem::directory_iterator(m_dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The qualities of the attempts, from the log.
    std::vector<int> attempts() const {
        std::vector<int> qualities;
        for (auto const& line : tuq::test::LogCapture::lines()) {
            std::size_t const at = line.find("::setFormatParameters ");
            if (at != std::string::npos && line.find("ResizePolicy") != std::string::npos)
                qualities.push_back(std::atoi(line.c_str() + line.find("quality=") + 8));
        }
        return qualities;
    }
    std::uintmax_t sizeOf(std::string const& path) const { return boost::filesystem::file_size(path); }

    tuq::test::LogCapture m_log;
    pav::testing::TempDir m_dir;
    ImageHelper::Limits m_limits;
    std::unique_ptr<ImageHelper> m_helper;
};

// The longer side is capped at 1280 and nothing else changes; the first quality is 40.
TEST_F(ImageHelperTest, CloudPictureCapsTheLongerSide) {
    struct Case {
        int width, height, expectWidth, expectHeight;
    } const cases[] = {{1280, 960, 1280, 960}, {2560, 1920, 1280, 960}, {1000, 3000, 427, 1280}, {640, 480, 640, 480}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string const source = jpeg("source.jpg", c.width, c.height);
        std::string const destination = m_dir.file("cloud.jpg");
        ASSERT_TRUE(helper().makeVeridiaPicture(source, destination));
        Decoded const out = decoded(destination);
        EXPECT_EQ(c.expectWidth, out.width);
        EXPECT_EQ(c.expectHeight, out.height);
        EXPECT_EQ(0, out.markerCorner());
        EXPECT_LE(sizeOf(destination), 204800u);
        EXPECT_EQ(quantValueForQuality(40), firstQuantValue(pav::testing::readBytes(destination)));
        struct stat st;
        ASSERT_EQ(0, ::stat(destination.c_str(), &st));
        EXPECT_EQ(0640u, st.st_mode & 07777);
        EXPECT_FALSE(exifOf(destination).present);
        EXPECT_EQ((std::set<std::string>{"source.jpg", "cloud.jpg"}), files());
    }
}

// A large noisy photo ends within 1280 pixels and 200 KiB at a lower quality; the qualities tried are
// 40, 35, ... until one fits.
TEST_F(ImageHelperTest, CloudPictureStepsTheQualityDownUntilItFits) {
    std::string const source = jpeg("photo.jpg", 2560, 1920, true, 95);
    ASSERT_GT(sizeOf(source), 204800u * 4);
    std::string const destination = m_dir.file("cloud.jpg");
    ASSERT_TRUE(helper().makeVeridiaPicture(source, destination));
    Decoded const out = decoded(destination);
    EXPECT_EQ(1280, out.width);
    EXPECT_EQ(960, out.height);
    EXPECT_LE(sizeOf(destination), 204800u);
    // The load's parameters come first, then one line per attempt.
    std::vector<int> tried = attempts();
    ASSERT_GE(tried.size(), 3u);
    EXPECT_EQ(40, tried[0]);
    tried.erase(tried.begin());
    EXPECT_EQ(40, tried[0]);
    for (std::size_t i = 1; i < tried.size(); ++i) EXPECT_EQ(tried[i - 1] - 5, tried[i]);
    EXPECT_EQ(quantValueForQuality(tried.back()), firstQuantValue(pav::testing::readBytes(destination)));
    EXPECT_TRUE(m_log.contains("DONE quality=" + std::to_string(tried.back()) + " filesize="));
}

// A limit just below the size at 40 is met at 35; a limit no quality meets ends at 5 with nothing left.
TEST_F(ImageHelperTest, QualityStepsFrom40To5ThenGivesUp) {
    std::string const source = jpeg("noisy.jpg", 400, 300, true, 95);
    std::string const destination = m_dir.file("out.jpg");
    m_limits.maxUploadPictureSize = 100000000;
    ASSERT_TRUE(helper().makeVeridiaPicture(source, destination));
    std::uintmax_t const at40 = sizeOf(destination);

    m_helper.reset();
    m_limits.maxUploadPictureSize = std::uint32_t(at40 - 1);
    tuq::test::LogCapture::lines().clear();
    ASSERT_TRUE(helper().makeVeridiaPicture(source, destination));
    EXPECT_EQ(quantValueForQuality(35), firstQuantValue(pav::testing::readBytes(destination)));
    EXPECT_LE(sizeOf(destination), at40 - 1);
    EXPECT_EQ((std::vector<int>{40, 40, 35}), attempts());

    boost::filesystem::remove(destination);
    m_helper.reset();
    m_limits.maxUploadPictureSize = 100;
    tuq::test::LogCapture::lines().clear();
    EXPECT_FALSE(helper().makeVeridiaPicture(source, destination));
    EXPECT_EQ((std::vector<int>{40, 40, 35, 30, 25, 20, 15, 10, 5}), attempts());
    EXPECT_TRUE(m_log.contains("Quality got too low while trying to compress image '" + source + "'. Quality=5"));
    EXPECT_TRUE(m_log.contains("Caught img_error exception: img_error: img_resize_error:Quality got too low"));
    EXPECT_EQ((std::set<std::string>{"noisy.jpg"}), files());
}

// Orientations 3, 6 and 8 in either byte order, with an embedded thumbnail: the cloud picture keeps
// the orientation, the tiny thumbnail is turned upright and says 1; neither keeps the thumbnail.
TEST_F(ImageHelperTest, ExifIsCarriedOverWithoutItsThumbnail) {
    std::string const thumbnail = pav::testing::encodePicture(makePicture(64, 48), "jpeg", 50);
    struct Case {
        unsigned orientation;
        ExifByteOrder order;
        int markerCorner;  // where the top-left marker goes once upright
    } const cases[] = {
        {3, EXIF_BYTE_ORDER_MOTOROLA, 2}, {6, EXIF_BYTE_ORDER_INTEL, 1}, {8, EXIF_BYTE_ORDER_MOTOROLA, 3}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.orientation);
        std::string const plain = pav::testing::encodePicture(makePicture(1600, 1200), "jpeg", 90);
        std::string const source = write("source.jpg", withExif(plain, exifBlock(c.orientation, c.order, thumbnail)));
        ExifSeen const before = exifOf(source);
        ASSERT_EQ(int(c.orientation), before.orientation);
        ASSERT_EQ(thumbnail.size(), before.thumbnailSize);

        std::string const cloud = m_dir.file("cloud.jpg");
        ASSERT_TRUE(helper().makeVeridiaPicture(source, cloud));
        ExifSeen const cloudExif = exifOf(cloud);
        EXPECT_EQ(int(c.orientation), cloudExif.orientation);
        EXPECT_EQ(0u, cloudExif.thumbnailSize);
        EXPECT_EQ("JX", segmentsOf(pav::testing::readBytes(cloud)));
        EXPECT_EQ(0, decoded(cloud).markerCorner());

        std::string const tiny = m_dir.file("tiny.jpg");
        ASSERT_TRUE(helper().makeTinyThumbnailPicture(source, tiny));
        ExifSeen const tinyExif = exifOf(tiny);
        EXPECT_EQ(1, tinyExif.orientation);
        EXPECT_EQ(0u, tinyExif.thumbnailSize);
        EXPECT_EQ("JX", segmentsOf(pav::testing::readBytes(tiny)));
        Decoded const square = decoded(tiny);
        EXPECT_EQ(253, square.width);
        EXPECT_EQ(253, square.height);
        EXPECT_LE(sizeOf(tiny), 32768u);
        EXPECT_EQ(c.markerCorner, square.markerCorner());
        EXPECT_EQ((std::set<std::string>{"source.jpg", "cloud.jpg", "tiny.jpg"}), files());
    }
}

// 300 x 200 is decoded whole (no power of two keeps 253), cropped at x 50 and kept at 200 square.
TEST_F(ImageHelperTest, TinyThumbnailCropsTheCentreSquare) {
    struct Case {
        int width, height, side;
        int blueX, blueY;  // just beyond the marker once cropped: blue only when the offset was applied
    } const cases[] = {{300, 200, 200, 40, 10}, {200, 300, 200, 10, 40}, {1000, 1000, 253, 200, 10}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string const source = jpeg("source.jpg", c.width, c.height);
        std::string const tiny = m_dir.file("tiny.jpg");
        ASSERT_TRUE(helper().makeTinyThumbnailPicture(source, tiny));
        Decoded const out = decoded(tiny);
        EXPECT_EQ(c.side, out.width);
        EXPECT_EQ(c.side, out.height);
        EXPECT_GT(out.at(5, 5)[0], 128);
        EXPECT_LT(out.at(c.blueX, c.blueY)[0], 128);
        EXPECT_FALSE(exifOf(tiny).present);
    }
    // A smaller side asked for; the load is the same.
    std::string const source = jpeg("source.jpg", 1600, 1200);
    std::string const tiny = m_dir.file("tiny.jpg");
    ASSERT_TRUE(helper().makeTinyThumbnailPicture(source, tiny, 100u));
    EXPECT_EQ(100, decoded(tiny).width);
    EXPECT_EQ(100, decoded(tiny).height);
}

// The record thumbnail caps the longer side at the dimension asked; an avatar is always the square.
TEST_F(ImageHelperTest, RecordThumbnailAndAvatar) {
    std::string const source = jpeg("source.jpg", 800, 600);
    std::string const thumbnail = m_dir.file("thumb.jpg");
    helper().makeThumbnailPicture(source, thumbnail, 400);
    EXPECT_EQ(400, decoded(thumbnail).width);
    EXPECT_EQ(300, decoded(thumbnail).height);
    EXPECT_LE(sizeOf(thumbnail), 32768u);
    EXPECT_EQ(quantValueForQuality(40), firstQuantValue(pav::testing::readBytes(thumbnail)));

    for (auto const& shape : {std::make_pair(800, 600), std::make_pair(300, 900)}) {
        std::string const wide = jpeg("avatar-source.jpg", shape.first, shape.second, true);
        std::string const avatar = m_dir.file("avatar.jpg");
        ASSERT_TRUE(helper().makeAvatarPicture(wide, avatar));
        Decoded const out = decoded(avatar);
        EXPECT_EQ(341, out.width);
        EXPECT_EQ(341, out.height);
        EXPECT_LE(sizeOf(avatar), 32768u);
        int const quant = firstQuantValue(pav::testing::readBytes(avatar));
        EXPECT_GT(quant, quantValueForQuality(100));  // noise does not fit at 100
    }
}

// The avatar's ceiling is the thumbnail limit; a larger avatar than maxAvatarPictureSize passes only
// at a low quality.
TEST_F(ImageHelperTest, AvatarAcceptance) {
    struct Case {
        std::uint32_t maxThumbnail;
        std::uint64_t size;
        unsigned quality;
        bool accepted;
    } const cases[] = {{32768, 35000, 100, false}, {32768, 32768, 100, true}, {32768, 32769, 5, false},
                       {50000, 40960, 100, true},  {50000, 45000, 55, false}, {50000, 45000, 50, true},
                       {50000, 50001, 5, false}};
    for (auto const& c : cases) {
        m_limits.maxThumbnailPictureSize = c.maxThumbnail;
        m_helper.reset();
        ImageHelper::AvatarResizePolicy policy(helper());
        EXPECT_EQ(c.accepted, policy.isAcceptable(c.size, c.quality)) << c.size << " at " << c.quality;
    }
}

// A source of exactly the limit passes, one byte more does not; every failure names its class and
// leaves no file behind.
TEST_F(ImageHelperTest, FailuresLeaveNoFile) {
    std::string const picture = pav::testing::encodePicture(makePicture(200, 150), "jpeg", 90);
    m_limits.maxSourcePictureSize = std::uint32_t(picture.size() + 10);
    std::string const exact = write("exact.jpg", picture + std::string(10, '\0'));
    std::string const over = write("over.jpg", picture + std::string(11, '\0'));
    std::string const text = write("text.jpg", "not a picture");
    std::string const out = m_dir.file("out.jpg");
    ASSERT_TRUE(helper().makeVeridiaPicture(exact, out));
    boost::filesystem::remove(out);
    std::set<std::string> const before = files();

    struct Case {
        std::string source;
        std::string destination;
        std::string what;
    } const cases[] = {
        {over, out,
         "img_error: img_excess_size: The file: " + over + " exceeded max size of " +
             std::to_string(picture.size() + 10)},
        {m_dir.file("missing.jpg"), out, "img_error: img_doesnt_exist:" + m_dir.file("missing.jpg")},
        {text, out, "img_error: img_file_permission: Read error 3"},
        // The failed write names its file (the temporary one beside the destination) and why.
        {exact, m_dir.file("no-such-dir/out.jpg"),
         "img_error: img_file_permission: Could not write the picture to " + m_dir.file("no-such-dir/.out-resize.jpg") +
             ": No such file or directory"},
        {exact, m_dir.file("out.png.temp"),
         "img_error: img_file_permission: Could not write the picture to " + m_dir.file(".out.png-resize.temp") +
             ": image library error 3"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            helper().makeThumbnailPicture(c.source, c.destination, 100);
            ADD_FAILURE() << "no exception";
        } catch (veridia::img_error const& e) {
            EXPECT_EQ(c.what, e.what());
        }
        EXPECT_FALSE(helper().makeVeridiaPicture(c.source, c.destination));
        EXPECT_FALSE(helper().makeAvatarPicture(c.source, c.destination));
        EXPECT_EQ(before, files());
    }
    EXPECT_TRUE(m_log.contains("Caught img_error exception: img_error: img_excess_size: The file: "));
}

// The picture may replace its own source; a failure then leaves the source as it was.
TEST_F(ImageHelperTest, SourceMayBeTheDestination) {
    std::string const path = jpeg("photo.jpg", 2560, 1920);
    ASSERT_TRUE(helper().makeVeridiaPicture(path, path));
    EXPECT_EQ(1280, decoded(path).width);
    EXPECT_EQ((std::set<std::string>{"photo.jpg"}), files());

    std::string const before = pav::testing::readBytes(path);
    m_limits.maxUploadPictureSize = 100;
    m_helper.reset();
    EXPECT_FALSE(helper().makeVeridiaPicture(path, path));
    EXPECT_EQ(before, pav::testing::readBytes(path));
    EXPECT_EQ((std::set<std::string>{"photo.jpg"}), files());
}

// A palette-only GIF is decoded in direct colour.
TEST_F(ImageHelperTest, PaletteSourcesAreDecodedInDirectColour) {
    std::string const gif = write("p.gif", pav::testing::encodeGif(makePicture(320, 240)));
    std::string const out = m_dir.file("out.jpg");
    ASSERT_TRUE(helper().makeVeridiaPicture(gif, out));
    EXPECT_EQ(320, decoded(out).width);
    EXPECT_EQ(0, decoded(out).markerCorner());
}

TEST_F(ImageHelperTest, FileChecksAndPermissions) {
    std::string const path = write("f.jpg", std::string(1234, 'x'));
    EXPECT_EQ(1234u, helper().findFileSize(path));
    EXPECT_NO_THROW(helper().checkPictureFile(path, 1234));
    EXPECT_THROW(helper().checkPictureFile(path, 1233), veridia::img_excess_size);
    EXPECT_THROW(helper().findFileSize(m_dir.file("none")), veridia::img_doesnt_exist);
    EXPECT_TRUE(m_log.contains("::findFileSize: file not found: filename=\"" + m_dir.file("none") + "\""));

    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(helper().setFilePermissions(path));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_FALSE(helper().setFilePermissions(m_dir.file("none")));
    EXPECT_TRUE(m_log.contains(": Can't set orv::os::Permissions[uid="));
}

// Every EXIF segment gives way to the one block, after the JFIF segment; anything that is no JPEG or a
// block too large for a segment is refused.
TEST(ExifSplice, ReplacesTheExifSegments) {
    std::string const plain = pav::testing::encodePicture(makePicture(40, 30), "jpeg", 80);
    std::string const block = exifBlock(6, EXIF_BYTE_ORDER_INTEL, "");
    ASSERT_EQ("J", segmentsOf(plain));
    struct Case {
        std::string jpeg;
        bool ok;
        std::string segments;
    } const cases[] = {
        {plain, true, "JX"},
        {withExif(plain, exifBlock(3, EXIF_BYTE_ORDER_MOTOROLA, "")), true, "XJ"},
        {withExif(withExif(plain, block), block), true, "XJ"},
        {"GIF89a", false, ""},
        {plain.substr(0, 30), false, ""},
    };
    for (auto const& c : cases) {
        std::string out;
        ASSERT_EQ(c.ok, veridia::ExifDataHelper::splice(c.jpeg, block, out)) << c.segments;
        if (!c.ok) continue;
        EXPECT_EQ(c.segments, segmentsOf(out));
        Decoded picture;
        ASSERT_TRUE(pav::testing::decodeJpeg(out, picture));
        EXPECT_EQ(40, picture.width);
        ExifData* exif =
            exif_data_new_from_data(reinterpret_cast<unsigned char const*>(out.data()), unsigned(out.size()));
        ASSERT_NE(nullptr, exif);
        ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(6, exif_get_short(entry->data, exif_data_get_byte_order(exif)));
        exif_data_unref(exif);
    }
    std::string out;
    EXPECT_TRUE(veridia::ExifDataHelper::splice(plain, std::string(65533, 'E'), out));
    EXPECT_FALSE(veridia::ExifDataHelper::splice(plain, std::string(65534, 'E'), out));
}

TEST(ImageErrors, WhatTexts) {
    EXPECT_STREQ("img_error: detail", veridia::img_error("detail").what());
    EXPECT_STREQ("img_error: img_file_permission: Read error 4", veridia::img_file_permission("Read error 4").what());
    EXPECT_STREQ("img_error: img_excess_size: x", veridia::img_excess_size("x").what());
    EXPECT_STREQ("img_error: img_doesnt_exist:/a/b", veridia::img_doesnt_exist("/a/b").what());
    EXPECT_STREQ("img_error: img_resize_error:q", veridia::img_resize_error("q").what());
    EXPECT_STREQ("plain", veridia::exception("plain").what());
}

}  // namespace
