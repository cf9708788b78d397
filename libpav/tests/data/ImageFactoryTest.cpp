// The image factory: animated GIF detection on hand-made bytes, the fitting rules as a table, and
// real pictures made directly from their bytes or decoded into premultiplied pixels.
#include "pav/ImageFactory.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const std::string gce = std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);

// A GIF of the picture with frames copies of its one frame, each after a graphic-control extension.
QByteArray gifWithFrames(const QImage& image, int frames) {
    const std::string gif = testing::encodeGif(image);
    // Header, screen descriptor and the 128-colour table; the frame runs up to the trailer.
    const std::size_t head = 6 + 7 + 128 * 3;
    std::string out = gif.substr(0, head);
    for (int i = 0; i < frames; ++i) out += gce + gif.substr(head, gif.size() - head - 1);
    return QByteArray::fromStdString(out + ";");
}

QByteArray encoded(int width, int height, const char* format = "png") {
    return QByteArray::fromStdString(testing::encodePicture(testing::makePicture(width, height), format));
}

TEST(ImageFactoryTest, OnlyGifDataWithTwoFramesAfterControlExtensionsIsAnimated) {
    const QByteArray frame("\x00\x21\xF9\x04\x01\x02\x03\x04\x00\x2C", 10);
    const struct {
        const char* what;
        QByteArray data;
        bool animated;
    } cases[] = {
        {"one frame", "GIF89a" + frame, false},
        {"two frames", "GIF89a" + frame + frame, true},
        {"GIF87 with two frames", "GIF87a" + frame + frame, true},
        {"GIF8 then another digit", "GIF88a" + frame + frame, false},
        {"extension without a later separator", "GIF89a" + frame + QByteArray("\x00\x21\xF9\x04", 4), false},
        {"separator only", "GIF89a" + QByteArray("\x00\x2C\x00\x2C", 4), false},
        {"not a GIF", "\x89PNG" + frame + frame, false},
        {"real single-frame GIF", QByteArray::fromStdString(testing::encodeGif(testing::makePicture(16, 16))), false},
        {"real three-frame GIF", gifWithFrames(testing::makePicture(16, 16), 3), true},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageFactory(c.data).isAnimated(), c.animated) << c.what;
}

TEST(ImageFactoryTest, TheBoxIsFittedWithIntegerQuotients) {
    const struct {
        QSize natural;
        int w, h;
        QSize fitted;
    } cases[] = {
        {{600, 300}, 248, 248, {248, 124}}, {{300, 600}, 248, 248, {124, 248}}, {{300, 200}, 248, 248, {372, 248}},
        {{100, 100}, 248, 248, {248, 248}}, {{200, 100}, -1, 50, {100, 50}},    {{200, 100}, 50, -1, {50, 25}},
        {{333, 100}, 100, -1, {100, 30}},   {{100, 333}, -1, 100, {30, 100}},   {{500, 100}, 400, 100, {400, 80}},
        {{400, 100}, 500, 100, {400, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageFactory::fittedSize(c.natural, c.w, c.h), c.fitted)
            << c.natural.width() << "x" << c.natural.height() << " in " << c.w << "x" << c.h;
}

TEST(ImageFactoryTest, PicturesAreShrunkDecodedOrKeptAsBytes) {
    // The first extension follows the colour table, not a block terminator: three frames count as two.
    const QByteArray gif = gifWithFrames(testing::makePicture(100, 100), 3);
    const struct {
        const char* what;
        QByteArray data;
        bool allowAnimated;
        int w, h;
        QSize made;  // -1 by -1: made from the bytes, which the image only checks
    } cases[] = {
        {"small picture kept", encoded(100, 100), false, 248, 248, {100, 100}},
        {"wide picture shrunk", encoded(600, 300), false, 248, 248, {248, 124}},
        {"tall JPEG shrunk", encoded(300, 600, "jpeg"), false, 248, 248, {124, 248}},
        {"animation enlarged when it may not play", gif, false, 248, 248, {248, 248}},
        {"animation kept when it may play", gif, true, 248, 248, {100, 100}},
        {"undecodable bytes", "garbage", false, 248, 248, {-1, -1}},
    };
    for (const auto& c : cases) {
        ImageFactory factory(c.data);
        const QSharedPointer<wm::rillwork::Image> image = factory.createImage(c.allowAnimated, c.w, c.h);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(QSize(image->width(), image->height()), c.made) << c.what;
    }
    ImageFactory broken("garbage");
    EXPECT_EQ(broken.width(), -1);
    EXPECT_EQ(broken.height(), -1);
    EXPECT_TRUE(broken.createImage(false, 248, 248)->isNull());
}

TEST(ImageFactoryTest, DecodedPixelsArePremultipliedWithAlphaLast) {
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 128));
    picture.setPixel(0, 0, qRgba(255, 255, 255, 255));
    ImageFactory factory(QByteArray::fromStdString(testing::encodePicture(picture, "png")));
    const wm::rillwork::ImageData pixels = factory.decodePixels(4, 2);
    ASSERT_TRUE(pixels.isValid());
    EXPECT_EQ(pixels.bytesPerLine(), 16);
    const unsigned char* p = pixels.pixels();
    // A division by 256: full white loses one step.
    EXPECT_EQ(std::vector<int>(p, p + 8), std::vector<int>({254, 254, 254, 255, 100, 50, 25, 128}));
    const wm::rillwork::ImageData doubled = factory.decodePixels(8, 4);
    ASSERT_TRUE(doubled.isValid());
    EXPECT_EQ(doubled.width(), 8);
    EXPECT_FALSE(ImageFactory("garbage").decodePixels(4, 2).isValid());
}

}  // namespace
}  // namespace pav
