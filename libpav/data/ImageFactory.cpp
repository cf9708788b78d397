#include "pav/ImageFactory.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace pav {

namespace {

using ImagePtr = QSharedPointer<wm::rillwork::Image>;

const QByteArray st_controlExtension("\x00\x21\xF9\x04", 4);
const QByteArray st_imageSeparator("\x00\x2C", 2);

}  // namespace

ImageFactory::ImageFactory(const QByteArray& data) : m_data(data) { m_animated = isAnimatedGif(); }

ImageFactory::~ImageFactory() = default;

int ImageFactory::width() {
    if (m_width == -1) prv_loadSize();
    return m_width;
}

int ImageFactory::height() {
    if (m_height == -1) prv_loadSize();
    return m_height;
}

void ImageFactory::prv_loadSize() {
    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid()) return;
    m_width = size.width();
    m_height = size.height();
}

int ImageFactory::findFrame(int from) const {
    const int extension = m_data.indexOf(st_controlExtension, from);
    if (extension == -1) return -1;
    return m_data.indexOf(st_imageSeparator, extension + 4);
}

bool ImageFactory::isAnimatedGif() const {
    if (!m_data.startsWith("GIF89") && !m_data.startsWith("GIF87")) return false;
    const int first = findFrame(0);
    return first != -1 && findFrame(first) != -1;
}

QSize ImageFactory::fittedSize(const QSize& natural, int W, int H) {
    const int width = natural.width();
    const int height = natural.height();
    const auto byHeight = [&] { return QSize(H * width / height, H); };
    const auto byWidth = [&] { return QSize(W, W * height / width); };
    if (W == -1) return byHeight();
    if (H == -1) return byWidth();
    // Integer quotients on purpose: 300 by 200 in 248 by 248 compares 1 with 1.
    return W / H >= width / height ? byHeight() : byWidth();
}

ImagePtr ImageFactory::createImage(bool allowAnimated, int requestedWidth, int requestedHeight) {
    // Both unknown sides fit nothing: -1 decodes nothing either.
    if (width() == 0 || height() == 0 || (requestedWidth == -1 && requestedHeight == -1))
        return ImagePtr(new wm::rillwork::Image);
    if (m_animated && allowAnimated) return ImagePtr(new wm::rillwork::Image(m_data));
    if (width() < 0 || height() < 0) return ImagePtr(new wm::rillwork::Image);
    const QSize target = fittedSize(QSize(width(), height()), requestedWidth, requestedHeight);
    if (target.width() >= width() && target.height() >= height() && !m_animated)
        return ImagePtr(new wm::rillwork::Image(m_data));
    return createScaledImage(target.width(), target.height());
}

ImagePtr ImageFactory::createScaledImage(int width, int height) {
    const wm::rillwork::ImageData pixels = decodePixels(width, height);
    return ImagePtr(pixels.isValid() ? new wm::rillwork::Image(pixels) : new wm::rillwork::Image);
}

wm::rillwork::ImageData ImageFactory::decodePixels(int width, int height) const {
    QByteArray data = m_data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (reader.size() != QSize(width, height)) reader.setScaledSize(QSize(width, height));
    QImage decoded = reader.read();
    if (decoded.isNull()) return wm::rillwork::ImageData();
    decoded = decoded.convertToFormat(QImage::Format_RGBA8888);
    wm::rillwork::ImageData pixels(wm::rillwork::PixelFormat::RGBA_Premultiplied, width, height);
    if (!pixels.isValid() || decoded.size() != QSize(width, height)) return wm::rillwork::ImageData();
    unsigned char* out = pixels.pixels();
    for (int y = 0; y < height; ++y) {
        const uchar* line = decoded.constScanLine(y);
        for (int x = 0; x < width; ++x, out += 4, line += 4) {
            for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>((line[c] * line[3]) >> 8);
            out[3] = line[3];
        }
    }
    return pixels;
}

}  // namespace pav
