#include "platform/img/img.h"

#include "testing/Pictures.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstring>

namespace {

using pav::testing::Decoded;
using pav::testing::encodePicture;
using pav::testing::makePicture;

class Img : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(IMG_ERR_OK, img_lib_attach(&m_lib)); }
    void TearDown() override { img_lib_detach(m_lib); }

    // A read stream on a file holding bytes, which start at offset skip.
    int openWith(std::string const& bytes, std::size_t skip = 0) {
        std::string path = m_dir.file("picture");
        pav::testing::writeBytes(path, std::string(skip, 'x') + bytes);
        int fd = ::open(path.c_str(), O_RDWR);
        ::lseek(fd, off_t(skip), SEEK_SET);
        return fd;
    }
    img_t blank() {
        img_t img;
        std::memset(&img, 0, sizeof img);
        return img;
    }

    img_lib_t m_lib = nullptr;
    pav::testing::TempDir m_dir;
};

struct Offered {
    std::vector<img_format_t> formats;
    bool stop = true;
};

int recordFormats(std::uintptr_t data, img_t*, img_format_t const* formats, unsigned count) {
    auto& offered = *reinterpret_cast<Offered*>(data);
    offered.formats.assign(formats, formats + count);
    return offered.stop ? 1 : 0;
}

TEST_F(Img, ListsTheCodecsOfEveryPictureTypeByMime) {
    std::vector<img_codec_t> all(img_codec_list(m_lib, nullptr, 0));
    ASSERT_EQ(all.size(), img_codec_list(m_lib, all.data(), all.size()));
    for (char const* mime : {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff"}) {
        img_codec_t codec = 0;
        ASSERT_EQ(1u, img_codec_list_bymime(m_lib, mime, &codec, 1)) << mime;
        char const* extension = nullptr;
        char const* type = nullptr;
        ASSERT_EQ(IMG_ERR_OK, img_codec_get_criteria(codec, &extension, &type));
        EXPECT_STREQ(mime, type);
        EXPECT_NE(all.end(), std::find(all.begin(), all.end(), codec));
    }
    EXPECT_EQ(0u, img_codec_list_bymime(m_lib, "text/plain", nullptr, 0));
    EXPECT_EQ(IMG_ERR_PARM, img_codec_get_criteria(0, nullptr, nullptr));
}

// Each format is recognised from its content, its header read without decoding, and its pixels
// decoded as direct colour; the stream's start is the descriptor's offset, which is left there.
TEST_F(Img, DecodesEveryPictureTypeFromAStreamAtItsOffset) {
    struct Case {
        char const* qtFormat;
        char const* mime;
        bool palette;
    } const cases[] = {{"jpeg", "image/jpeg", false},
                       {"png", "image/png", false},
                       {"gif", "image/gif", true},
                       {"bmp", "image/bmp", false},
                       {"tiff", "image/tiff", false}};
    std::vector<img_codec_t> codecs(img_codec_list(m_lib, nullptr, 0));
    img_codec_list(m_lib, codecs.data(), codecs.size());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.qtFormat);
        int fd = openWith(pav::testing::encodeAny(makePicture(120, 80), c.qtFormat), 7);
        io_stream_t* io = io_open(IO_FD, IO_READ, fd);
        ASSERT_NE(nullptr, io);
        unsigned index = 99;
        ASSERT_EQ(IMG_ERR_OK, img_decode_validate(codecs.data(), codecs.size(), io, &index));
        char const* mime = nullptr;
        img_codec_get_criteria(codecs[index], nullptr, &mime);
        EXPECT_STREQ(c.mime, mime);
        EXPECT_EQ(7, ::lseek(fd, 0, SEEK_CUR));

        Offered offered;
        img_decode_callouts_t stop{&recordFormats, reinterpret_cast<std::uintptr_t>(&offered)};
        img_t header = blank();
        EXPECT_EQ(IMG_ERR_INTR, img_load(m_lib, io, &stop, &header));
        EXPECT_EQ(120u, header.w);
        EXPECT_EQ(80u, header.h);
        EXPECT_FALSE(header.flags & IMG_DIRECT);
        ASSERT_FALSE(offered.formats.empty());
        EXPECT_EQ(c.palette, bool(offered.formats.front() & IMG_FMT_PALETTE));

        img_t img = blank();
        img.format = IMG_FMT_XRGB8888;
        img.flags = IMG_FORMAT;
        ASSERT_EQ(IMG_ERR_OK, img_load(m_lib, io, nullptr, &img));
        ASSERT_TRUE(img.flags & IMG_DIRECT);
        EXPECT_EQ(IMG_FMT_XRGB8888, img.format);
        auto pixel = [&](unsigned x, unsigned y) {
            return *reinterpret_cast<std::uint32_t const*>(img.access + y * img.stride + x * 4);
        };
        EXPECT_GT(qRed(pixel(2, 2)), 128);
        EXPECT_GT(qBlue(pixel(100, 70)), 128);
        img_free(&img);
        EXPECT_EQ(nullptr, img.access);
        io_close(io);
        ::close(fd);
    }
}

TEST_F(Img, RefusesDataNoCodecKnows) {
    int fd = openWith("just some text, not a picture at all");
    io_stream_t* io = io_open(IO_FD, IO_READ, fd);
    std::vector<img_codec_t> codecs(img_codec_list(m_lib, nullptr, 0));
    img_codec_list(m_lib, codecs.data(), codecs.size());
    unsigned index = 0;
    EXPECT_EQ(IMG_ERR_FORMAT, img_decode_validate(codecs.data(), codecs.size(), io, &index));
    img_t img = blank();
    EXPECT_EQ(IMG_ERR_FORMAT, img_load(m_lib, io, nullptr, &img));
    io_close(io);
    ::close(fd);
    EXPECT_EQ(IMG_ERR_IO, img_load_file(m_lib, m_dir.file("missing").c_str(), nullptr, &img));
}

TEST_F(Img, ScalesByOneDimensionAndTurnsByQuarterTurns) {
    int fd = openWith(encodePicture(makePicture(400, 200), "png"));
    io_stream_t* io = io_open(IO_FD, IO_READ, fd);
    img_t full = blank();
    ASSERT_EQ(IMG_ERR_OK, img_load(m_lib, io, nullptr, &full));
    io_close(io);
    ::close(fd);

    struct Case {
        unsigned flags, w, h, expectW, expectH;
    } const cases[] = {{IMG_W, 100, 0, 100, 50}, {IMG_H, 0, 50, 100, 50}, {IMG_W, 3, 0, 3, 2}, {IMG_H, 0, 1, 2, 1}};
    for (auto const& c : cases) {
        img_t scaled = blank();
        scaled.flags = c.flags;
        scaled.w = c.w;
        scaled.h = c.h;
        ASSERT_EQ(IMG_ERR_OK, img_resize_fs(&full, &scaled));
        EXPECT_EQ(c.expectW, scaled.w);
        EXPECT_EQ(c.expectH, scaled.h);
        img_free(&scaled);
    }
    img_t none = blank();
    EXPECT_EQ(IMG_ERR_PARM, img_resize_fs(&full, &none));

    // The marker in the top-left quarter goes where each turn puts it.
    struct Turn {
        std::int32_t angle;
        unsigned w, h, markerX, markerY;
    } const turns[] = {
        {IMG_ANGLE_90CW, 200, 400, 190, 10}, {IMG_ANGLE_180, 400, 200, 390, 190}, {IMG_ANGLE_90CCW, 200, 400, 10, 390}};
    for (auto const& t : turns) {
        img_t turned = blank();
        ASSERT_EQ(IMG_ERR_OK, img_rotate_ortho(&full, &turned, t.angle));
        EXPECT_EQ(t.w, turned.w);
        EXPECT_EQ(t.h, turned.h);
        auto pixel = *reinterpret_cast<std::uint32_t const*>(turned.access + t.markerY * turned.stride + t.markerX * 4);
        EXPECT_GT(qRed(pixel), 128) << t.angle;
        img_free(&turned);
    }
    img_t turned = blank();
    EXPECT_EQ(IMG_ERR_PARM, img_rotate_ortho(&full, &turned, 12345));
    img_free(&full);
}

// JPEG at the stream's position, at the quality asked for; libjpeg reads the result.
TEST_F(Img, WritesJpegAtAQuality) {
    img_codec_t jpeg = 0;
    ASSERT_EQ(1u, img_codec_list_bymime(m_lib, "image/jpeg", &jpeg, 1));
    int in = openWith(encodePicture(makePicture(160, 120, true), "png"));
    io_stream_t* io = io_open(IO_FD, IO_READ, in);
    img_t img = blank();
    ASSERT_EQ(IMG_ERR_OK, img_load(m_lib, io, nullptr, &img));
    io_close(io);
    ::close(in);

    std::size_t sizes[2];
    unsigned const qualities[] = {90, 10};
    for (int i = 0; i < 2; ++i) {
        std::string path = m_dir.file("out" + std::to_string(i));
        int out = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(3, ::write(out, "abc", 3));
        io_stream_t* writer = io_open(IO_FD, IO_WRITE, out);
        img.flags |= IMG_QUALITY;
        img.quality = qualities[i];
        ASSERT_EQ(IMG_ERR_OK, img_write(m_lib, writer, jpeg, &img));
        io_close(writer);
        ::close(out);
        std::string bytes = pav::testing::readBytes(path);
        ASSERT_EQ("abc", bytes.substr(0, 3));
        Decoded decoded;
        ASSERT_TRUE(pav::testing::decodeJpeg(bytes.substr(3), decoded));
        EXPECT_EQ(160, decoded.width);
        EXPECT_EQ(120, decoded.height);
        EXPECT_EQ(0, decoded.markerCorner());
        sizes[i] = bytes.size();
    }
    EXPECT_LT(sizes[1], sizes[0]);
    img_free(&img);
}

}  // namespace
