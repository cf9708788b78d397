// Image (implicitly shared) and ImageData (raw pixels). Headless: an image is a checked source,
// decoded bytes or pixels, drawn only into the screens.
#ifndef WM_RILLWORK_IMAGE_H
#define WM_RILLWORK_IMAGE_H

#include <QByteArray>
#include <QMetaType>
#include <QUrl>
#include <QVector>

#include <memory>
#include <vector>

class QImage;

namespace wm::rillwork {

struct PixelFormat {
    enum Type { RGBA_Premultiplied = 0, RGBX = 1 };
};

class ImageData {
public:
    ImageData() = default;
    // Four bytes a pixel, zeroed; invalid for a non-positive size or an unknown format.
    ImageData(int format, int width, int height);

    bool isValid() const { return m_pixels != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerLine() const { return m_width * 4; }
    int format() const { return m_format; }
    // Shared by copies, as the platform's ImageData is.
    unsigned char* pixels() const { return m_pixels ? m_pixels->data() : nullptr; }

private:
    int m_format = 0;
    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<std::vector<unsigned char>> m_pixels;
};

class Image {
public:
    Image() = default;
    // asset:/// and file URLs resolve through AssetResolver; a missing file gives a null image.
    explicit Image(QUrl const& source);
    // Encoded bytes (PNG, JPEG …) decoded at once; undecodable bytes give a null image.
    explicit Image(QByteArray const& encoded);
    explicit Image(ImageData const& data);

    bool isNull() const { return !m_data; }
    QUrl source() const;
    // Pixel size (decoded images and image data; -1 for a source that is only checked).
    int width() const;
    int height() const;
    // Its pixels [ours]: the source's file read, the decoded bytes, the image data; null when none.
    QImage toQImage() const;
    // An animated picture's frames [ours]: how long each shows, in milliseconds; none for a still one.
    QVector<int> frameDelays() const;
    // Its n-th frame's pixels [ours] (toQImage() for a still picture).
    QImage frame(int n) const;
    bool operator==(Image const& other) const { return m_data == other.m_data; }

private:
    struct Data;
    std::shared_ptr<Data const> m_data;
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::Image)
Q_DECLARE_METATYPE(wm::rillwork::ImageData)

#endif
