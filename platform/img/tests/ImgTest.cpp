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

// JPEG keeps no transparency: a transparent pixel is written as it shows on a white page, not as
// the black its colour holds; PNG keeps it.
TEST_F(Img, ATransparentPictureWrittenAsJpegIsWhiteWhereItWasTransparent) {
    int in = openWith(encodePicture(pav::testing::makeTransparentPicture(120, 90), "png"));
    io_stream_t* io = io_open(IO_FD, IO_READ, in);
    img_t img = blank();
    ASSERT_EQ(IMG_ERR_OK, img_load(m_lib, io, nullptr, &img));
    io_close(io);
    ::close(in);
    std::string const jpeg = m_dir.file("a.jpg");
    ASSERT_EQ(IMG_ERR_OK, img_write_file(m_lib, jpeg.c_str(), &img));
    Decoded decoded;
    ASSERT_TRUE(pav::testing::decodeJpeg(pav::testing::readBytes(jpeg), decoded));
    for (auto const& [x, y] : {std::pair{1, 1}, std::pair{118, 1}, std::pair{118, 88}, std::pair{1, 88}}) {
        std::uint8_t const* corner = decoded.at(x, y);
        EXPECT_GT(int(corner[0]) + corner[1] + corner[2], 3 * 240) << x << "," << y;
    }
    std::uint8_t const* centre = decoded.at(60, 45);
    EXPECT_LT(centre[0], 60);
    EXPECT_GT(centre[2], 190);

    std::string const png = m_dir.file("b.png");
    ASSERT_EQ(IMG_ERR_OK, img_write_file(m_lib, png.c_str(), &img));
    EXPECT_EQ(0, qAlpha(QImage(QString::fromStdString(png)).pixel(1, 1))) << "a PNG stays transparent";
    img_free(&img);
}

struct Choice {
    // Target the callout sets: 'w' fixes the width, 'h' the height, 0 keeps the header's size.
    char side = 0;
    unsigned target = 0;
    int answer = 0;
    bool setFormat = false;
    std::vector<img_format_t> offered;
};

int chooseFor(std::uintptr_t data, img_t* img, img_format_t const* formats, unsigned count) {
    auto& choice = *reinterpret_cast<Choice*>(data);
    choice.offered.assign(formats, formats + count);
    if (choice.side == 'w') {
        img->flags &= ~unsigned(IMG_H);
        img->w = choice.target;
    } else if (choice.side == 'h') {
        img->flags &= ~unsigned(IMG_W);
        img->h = choice.target;
    }
    img->quality = 33;
    img->flags |= IMG_QUALITY;
    if (choice.setFormat) {
        img->format = IMG_FMT_XRGB8888;
        img->flags |= IMG_FORMAT;
    }
    return choice.answer;
}

// A scaling decode divides by the largest power of two up to 8 that keeps the target side at or
// above its target, and keeps the callout's quality.
TEST_F(Img, LoadResizeScalesByPowersOfTwoTowardsTheTarget) {
    std::string path = m_dir.file("big.jpg");
    pav::testing::writeBytes(path, encodePicture(makePicture(1280, 960), "jpeg", 90));
    struct Case {
        char side;
        unsigned target, w, h;
    } const cases[] = {{0, 0, 1280, 960},    {'w', 640, 640, 480},  {'w', 641, 1280, 960},
                       {'w', 127, 160, 120}, {'h', 640, 1280, 960}, {'h', 60, 160, 120}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(1, c.side ? c.side : '-') + std::to_string(c.target));
        Choice choice;
        choice.side = c.side;
        choice.target = c.target;
        img_choose_callouts_t callouts{&chooseFor, reinterpret_cast<std::uintptr_t>(&choice)};
        img_t img = blank();
        ASSERT_EQ(IMG_ERR_OK, img_load_resize_file(m_lib, path.c_str(), &callouts, &img));
        EXPECT_EQ(c.w, img.w);
        EXPECT_EQ(c.h, img.h);
        EXPECT_EQ(33u, img.quality);
        EXPECT_TRUE(img.flags & IMG_QUALITY);
        EXPECT_EQ(IMG_FMT_XRGB8888, img.format);
        img_free(&img);
    }
}

// The callout answers an index among the offered formats, the count for its own format, or stops.
TEST_F(Img, LoadResizeTakesTheFormatTheCalloutAnswers) {
    std::string gif = m_dir.file("p.gif");
    pav::testing::writeBytes(gif, pav::testing::encodeGif(makePicture(64, 48)));
    Choice choice;
    img_choose_callouts_t callouts{&chooseFor, reinterpret_cast<std::uintptr_t>(&choice)};
    img_t img = blank();
    choice.answer = 1;  // beyond the single palette format, without a format of its own
    EXPECT_EQ(IMG_ERR_PARM, img_load_resize_file(m_lib, gif.c_str(), &callouts, &img));
    EXPECT_EQ(std::vector<img_format_t>{IMG_FMT_PAL8}, choice.offered);
    img = blank();
    choice.setFormat = true;
    ASSERT_EQ(IMG_ERR_OK, img_load_resize_file(m_lib, gif.c_str(), &callouts, &img));
    EXPECT_EQ(IMG_FMT_XRGB8888, img.format);
    EXPECT_EQ(64u, img.w);
    img_free(&img);
    for (int stop : {2, -1}) {
        img = blank();
        choice.answer = stop;
        EXPECT_EQ(IMG_ERR_INTR, img_load_resize_file(m_lib, gif.c_str(), &callouts, &img));
        EXPECT_FALSE(img.flags & IMG_DIRECT);
    }
    img = blank();
    EXPECT_EQ(IMG_ERR_IO, img_load_resize_file(m_lib, m_dir.file("missing.jpg").c_str(), &callouts, &img));
    std::string text = m_dir.file("text.jpg");
    pav::testing::writeBytes(text, "no picture here");
    EXPECT_EQ(IMG_ERR_FORMAT, img_load_resize_file(m_lib, text.c_str(), &callouts, &img));
}

TEST_F(Img, CropsAndScalesToBothSides) {
    int fd = openWith(encodePicture(makePicture(400, 200), "png"));
    io_stream_t* io = io_open(IO_FD, IO_READ, fd);
    img_t full = blank();
    ASSERT_EQ(IMG_ERR_OK, img_load(m_lib, io, nullptr, &full));
    io_close(io);
    ::close(fd);
    struct Case {
        unsigned x, y, w, h;
        int result;
        bool redAtOrigin;
    } const cases[] = {{0, 0, 200, 200, IMG_ERR_OK, true},    {100, 0, 200, 200, IMG_ERR_OK, false},
                       {200, 0, 200, 200, IMG_ERR_OK, false}, {201, 0, 200, 200, IMG_ERR_PARM, false},
                       {0, 1, 200, 200, IMG_ERR_PARM, false}, {0, 0, 0, 10, IMG_ERR_PARM, false}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        img_t part = blank();
        part.flags = IMG_W | IMG_H | IMG_FORMAT;
        part.w = c.w;
        part.h = c.h;
        part.format = IMG_FMT_XRGB8888;
        ASSERT_EQ(c.result, img_crop(&full, &part, c.x, c.y));
        if (c.result != IMG_ERR_OK) continue;
        EXPECT_EQ(c.w, part.w);
        EXPECT_EQ(c.h, part.h);
        auto pixel = *reinterpret_cast<std::uint32_t const*>(part.access + 10 * part.stride + 10 * 4);
        EXPECT_EQ(c.redAtOrigin, qRed(pixel) > 128);
        img_free(&part);
    }
    // A scaled copy keeps the quality asked for, for the encoder.
    img_t scaled = blank();
    scaled.flags = IMG_W | IMG_H | IMG_QUALITY;
    scaled.w = 30;
    scaled.h = 40;
    scaled.quality = 15;
    ASSERT_EQ(IMG_ERR_OK, img_resize_fs(&full, &scaled));
    EXPECT_EQ(30u, scaled.w);
    EXPECT_EQ(40u, scaled.h);
    EXPECT_TRUE(scaled.flags & IMG_QUALITY);
    EXPECT_EQ(15u, scaled.quality);
    img_free(&scaled);

    img_t paletted = blank();
    paletted.flags = IMG_W | IMG_H | IMG_FORMAT;
    paletted.w = paletted.h = 10;
    paletted.format = IMG_FMT_PAL8;
    EXPECT_EQ(IMG_ERR_PARM, img_crop(&full, &paletted, 0, 0));
    img_free(&full);
}

// The codec follows the file name; nothing is written for a name no codec has.
TEST_F(Img, WritesAFileByItsExtension) {
    int in = openWith(encodePicture(makePicture(120, 90), "png"));
    io_stream_t* io = io_open(IO_FD, IO_READ, in);
    img_t img = blank();
    ASSERT_EQ(IMG_ERR_OK, img_load(m_lib, io, nullptr, &img));
    io_close(io);
    ::close(in);
    img.flags |= IMG_QUALITY;
    img.quality = 50;
    for (char const* name : {"a.jpg", "b.JPEG", "c.png"}) {
        std::string path = m_dir.file(name);
        pav::testing::writeBytes(path, std::string(100000, 'x'));
        ASSERT_EQ(IMG_ERR_OK, img_write_file(m_lib, path.c_str(), &img)) << name;
        Decoded decoded;
        std::string bytes = pav::testing::readBytes(path);
        bool png = std::string(name) == "c.png";
        ASSERT_TRUE(png ? pav::testing::decodePng(bytes, decoded) : pav::testing::decodeJpeg(bytes, decoded)) << name;
        EXPECT_EQ(120, decoded.width);
        EXPECT_EQ(0, decoded.markerCorner());
    }
    for (char const* name : {"d.temp", "noextension", "dir.jpg/file"}) {
        std::string path = m_dir.file(name);
        EXPECT_EQ(IMG_ERR_FORMAT, img_write_file(m_lib, path.c_str(), &img)) << name;
        EXPECT_FALSE(boost::filesystem::exists(path)) << name;
    }
    EXPECT_EQ(IMG_ERR_IO, img_write_file(m_lib, m_dir.file("none/e.jpg").c_str(), &img));
    img_free(&img);
}

}  // namespace
