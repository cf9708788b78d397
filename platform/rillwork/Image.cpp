#include "platform/rillwork/Image.h"

#include "platform/rillwork/AssetResolver.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace wm::rillwork {

ImageData::ImageData(int format, int width, int height) {
    bool known = format == PixelFormat::RGBA_Premultiplied || format == PixelFormat::RGBX;
    if (!known || width <= 0 || height <= 0 || width > (1 << 14) || height > (1 << 14)) return;
    m_format = format;
    m_width = width;
    m_height = height;
    m_pixels = std::make_shared<std::vector<unsigned char>>(size_t(width) * size_t(height) * 4u);
}

struct Image::Data {
    QUrl source;
    int width = -1;
    int height = -1;
    QImage decoded;
    // The bytes of an animated picture, whose frames are read from them.
    QByteArray animated;
    ImageData pixels;
};

namespace {

// A frame shown for no time (or for less than a screen's redraw) shows as browsers show it.
constexpr int st_shortestFrameMs = 20;
constexpr int st_unsetFrameMs = 100;

// A reader of the picture's frames: of its file, or of its bytes; null for a still one.
std::unique_ptr<QImageReader> prv_frames(QUrl const& source, QByteArray const& animated, QBuffer* buffer) {
    std::unique_ptr<QImageReader> reader;
    if (!source.isEmpty()) {
        reader = std::make_unique<QImageReader>(AssetResolver::localFile(source));
    } else if (!animated.isEmpty()) {
        buffer->setData(animated);
        buffer->open(QIODevice::ReadOnly);
        reader = std::make_unique<QImageReader>(buffer);
    }
    if (reader && (!reader->supportsAnimation() || reader->imageCount() == 1)) reader.reset();
    return reader;
}

}  // namespace

Image::Image(QUrl const& source) {
    QString file = AssetResolver::localFile(source);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    auto data = std::make_shared<Data>();
    data->source = source;
    m_data = std::move(data);
}

Image::Image(QByteArray const& encoded) {
    QImage image = QImage::fromData(encoded);
    if (image.isNull()) return;
    auto data = std::make_shared<Data>();
    data->width = image.width();
    data->height = image.height();
    data->decoded = std::move(image);
    QBuffer buffer;
    if (prv_frames(QUrl(), encoded, &buffer)) data->animated = encoded;
    m_data = std::move(data);
}

Image::Image(ImageData const& imageData) {
    if (!imageData.isValid()) return;
    auto data = std::make_shared<Data>();
    data->width = imageData.width();
    data->height = imageData.height();
    data->pixels = imageData;
    m_data = std::move(data);
}

QUrl Image::source() const { return m_data ? m_data->source : QUrl(); }
int Image::width() const { return m_data ? m_data->width : -1; }
int Image::height() const { return m_data ? m_data->height : -1; }

QImage Image::toQImage() const {
    if (!m_data) return QImage();
    if (!m_data->source.isEmpty()) return QImage(AssetResolver::localFile(m_data->source));
    if (!m_data->decoded.isNull()) return m_data->decoded;
    ImageData const& pixels = m_data->pixels;
    if (!pixels.isValid()) return QImage();
    // Shared pixels may change after the image was made: a copy as they are now.
    auto const format =
        pixels.format() == PixelFormat::RGBX ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888_Premultiplied;
    return QImage(pixels.pixels(), pixels.width(), pixels.height(), pixels.bytesPerLine(), format).copy();
}

QVector<int> Image::frameDelays() const {
    QVector<int> delays;
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader = m_data ? prv_frames(m_data->source, m_data->animated, &buffer) : nullptr;
    // Each frame's delay comes after it is read.
    while (reader && reader->canRead() && !reader->read().isNull()) {
        int const delay = reader->nextImageDelay();
        delays << (delay <= 0 ? st_unsetFrameMs : std::max(delay, st_shortestFrameMs));
    }
    return delays.size() > 1 ? delays : QVector<int>();
}

QImage Image::frame(int n) const {
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader = m_data ? prv_frames(m_data->source, m_data->animated, &buffer) : nullptr;
    if (!reader) return toQImage();
    QImage image;
    for (int i = 0; i <= n && reader->canRead(); ++i) {
        QImage next = reader->read();
        if (next.isNull()) break;
        image = std::move(next);
    }
    return image;
}

}  // namespace wm::rillwork
