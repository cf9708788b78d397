// Pictures made at test time (Qt writes them, libexif adds the orientation tag) and a second decoder
// to check results (libjpeg and libpng called directly, as oracles). Link Qt5::Gui, libexif, libjpeg
// and libpng to use it.
#ifndef PAV_TESTING_PICTURES_H
#define PAV_TESTING_PICTURES_H

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pav::testing {

// A red block in the top-left quarter on blue, so that a turn can be seen; noisy pictures compress
// badly and so make large files.
inline QImage makePicture(int width, int height, bool noisy = false, unsigned seed = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    QRgb const red = qRgb(230, 20, 20), blue = qRgb(20, 20, 230);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            bool marker = x < width / 4 && y < height / 4;
            if (!noisy) {
                line[x] = marker ? red : blue;
                continue;
            }
            int g = int(random() % 256);
            int r = marker ? 200 + int(random() % 56) : int(random() % 56);
            int b = marker ? int(random() % 56) : 200 + int(random() % 56);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// A blue disc across the picture on transparency: its corners hold no colour (alpha 0 over black),
// as a drawn icon's do.
inline QImage makeTransparentPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    double const rx = width / 2.0, ry = height / 2.0;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double const dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            line[x] = dx * dx + dy * dy <= 1.0 ? qRgba(20, 20, 230, 255) : qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

// format is Qt's name: "jpeg", "png", "gif", "bmp", "tiff".
inline std::string encodePicture(QImage const& image, char const* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) throw std::runtime_error("can't encode picture as " + std::string(format));
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Qt reads GIF but does not write it: a plain GIF with 128 colours (3 bits red, 2 green, 2 blue),
// its LZW codes kept at 8 bits by a clear code every 100 pixels.
inline std::string encodeGif(QImage const& image) {
    std::string out = "GIF89a";
    auto put16 = [&](int v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    put16(image.width());
    put16(image.height());
    out += char(0xF6);
    out += '\0';
    out += '\0';
    for (int i = 0; i < 128; ++i) {
        out += char(((i >> 4) & 7) * 255 / 7);
        out += char(((i >> 2) & 3) * 255 / 3);
        out += char((i & 3) * 255 / 3);
    }
    out += char(0x2C);
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    out += '\0';
    out += char(7);
    std::string codes;
    std::uint32_t bits = 0;
    int count = 0;
    auto putCode = [&](unsigned code) {
        bits |= code << count;
        count += 8;
        while (count >= 8) {
            codes += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (run++ % 100 == 0) putCode(128);
            QRgb p = image.pixel(x, y);
            putCode(unsigned((qRed(p) * 7 + 127) / 255) << 4 | unsigned((qGreen(p) * 3 + 127) / 255) << 2 |
                    unsigned((qBlue(p) * 3 + 127) / 255));
        }
    }
    putCode(129);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        std::string block = codes.substr(at, 255);
        out += char(block.size());
        out += block;
    }
    out += '\0';
    out += char(0x3B);
    return out;
}

// Qt's writers, and encodeGif for "gif".
inline std::string encodeAny(QImage const& image, char const* format, int quality = -1) {
    if (std::string(format) == "gif") return encodeGif(image);
    return encodePicture(image, format, quality);
}

// The EXIF block (with its "Exif" header) holding IFD0's orientation tag.
inline std::string exifOrientationBlock(unsigned orientation, ExifByteOrder order = EXIF_BYTE_ORDER_INTEL) {
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, order);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, order, ExifShort(orientation));
    unsigned char* data = nullptr;
    unsigned size = 0;
    exif_data_save_data(exif, &data, &size);
    std::string block(reinterpret_cast<char*>(data), size);
    std::free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return block;
}

// A JPEG with an APP1 segment holding the orientation, right after the start marker.
inline std::string withExifOrientation(std::string const& jpeg, unsigned orientation,
                                       ExifByteOrder order = EXIF_BYTE_ORDER_INTEL) {
    std::string block = exifOrientationBlock(orientation, order);
    std::size_t length = block.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return jpeg.substr(0, 2) + segment + block + jpeg.substr(2);
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom

    std::uint8_t const* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
    // Where the red marker sits: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; -1 unclear.
    int markerCorner() const {
        int const corners[4][2] = {{width / 16, height / 16},
                                   {width - 1 - width / 16, height / 16},
                                   {width - 1 - width / 16, height - 1 - height / 16},
                                   {width / 16, height - 1 - height / 16}};
        int found = -1;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t const* p = at(corners[i][0], corners[i][1]);
            if (p[0] > 128 && p[2] < 128) {
                if (found != -1) return -1;
                found = i;
            }
        }
        return found;
    }
};

namespace detail {
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
inline void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
}  // namespace detail

// libjpeg as the oracle; false for anything that is not a whole JPEG.
inline bool decodeJpeg(std::string const& bytes, Decoded& out) {
    jpeg_decompress_struct info;
    detail::JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &detail::onJpegError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<unsigned char const*>(bytes.data()), (unsigned long)bytes.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.rgb.assign(std::size_t(out.width) * out.height * 3, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgb[std::size_t(info.output_scanline) * out.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// libpng as the oracle.
inline bool decodePng(std::string const& bytes, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

inline void writeBytes(std::string const& path, std::string const& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pav::testing

#endif
