#include "platform/img/img.h"

#include "platform/utility/writeAll.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

struct img_lib {
    std::vector<img_codec_t> codecs;
};

struct io_stream_t {
    int fd;
    int mode;
    off_t start;
};

namespace {

struct Codec {
    char const* extension;
    char const* mimeType;
    char const* qtFormat;
    // Whether the files it writes keep transparency.
    bool alpha;
};

// Codec numbers are positions in this table plus one.
Codec const st_codecs[] = {
    {"bmp", "image/bmp", "bmp", false},
    {"gif", "image/gif", "gif", true},
    {"jpg", "image/jpeg", "jpeg", false},
    {"png", "image/png", "png", true},
    {"tif", "image/tiff", "tiff", true},
    {"ppm", "image/x-portable-pixmap", "ppm", false},
    {"pgm", "image/x-portable-graymap", "pgm", false},
    {"pbm", "image/x-portable-bitmap", "pbm", false},
};
std::size_t const st_codecCount = sizeof st_codecs / sizeof st_codecs[0];

Codec const* codecOf(img_codec_t codec) {
    return codec >= 1 && codec <= st_codecCount ? &st_codecs[codec - 1] : nullptr;
}

struct FormatName {
    img_format_t format;
    QImage::Format qt;
};
FormatName const st_formats[] = {
    {IMG_FMT_PAL8, QImage::Format_Indexed8},
    {IMG_FMT_G8, QImage::Format_Grayscale8},
    {IMG_FMT_XRGB8888, QImage::Format_RGB32},
    {IMG_FMT_ARGB8888, QImage::Format_ARGB32},
};

QImage::Format qtFormatOf(img_format_t format) {
    for (auto const& f : st_formats)
        if (f.format == format) return f.qt;
    return QImage::Format_Invalid;
}

// The descriptor from the stream's start on, as a random-access device whose position 0 is that start
// (decoders such as GIF's seek to 0); reads with pread, so the descriptor's offset never moves.
class FdDevice : public QIODevice {
public:
    explicit FdDevice(io_stream_t* io) : m_io(io) {}
    bool isSequential() const override { return false; }
    qint64 size() const override {
        struct stat st;
        if (::fstat(m_io->fd, &st) != 0 || st.st_size < m_io->start) return 0;
        return st.st_size - m_io->start;
    }

protected:
    qint64 readData(char* data, qint64 max) override {
        for (;;) {
            ssize_t n = ::pread(m_io->fd, data, std::size_t(max), m_io->start + pos());
            if (n == -1 && errno == EINTR) continue;
            return n;
        }
    }
    qint64 writeData(char const*, qint64) override { return -1; }

private:
    io_stream_t* m_io;
};

class Reader {
public:
    explicit Reader(io_stream_t* io) : m_device(io) { m_open = m_device.open(QIODevice::ReadOnly); }
    bool ok() const { return m_open; }
    QIODevice& file() { return m_device; }

private:
    FdDevice m_device;
    bool m_open = false;
};

// What the decoder can produce for a header's format, best first.
std::vector<img_format_t> offeredFormats(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: return {IMG_FMT_PAL8};
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: return {IMG_FMT_G8, IMG_FMT_XRGB8888};
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_RGB16: return {IMG_FMT_XRGB8888};
    default: return {IMG_FMT_ARGB8888, IMG_FMT_XRGB8888};
    }
}

int store(QImage const& image, img_format_t format, img_t* img) {
    QImage::Format qt = qtFormatOf(format);
    if (qt == QImage::Format_Invalid) return IMG_ERR_PARM;
    QImage converted = image.format() == qt ? image : image.convertToFormat(qt);
    if (converted.isNull()) return IMG_ERR_MEM;
    unsigned stride = static_cast<unsigned>(converted.bytesPerLine());
    std::size_t bytes = std::size_t(stride) * unsigned(converted.height());
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!pixels) return IMG_ERR_MEM;
    for (int y = 0; y < converted.height(); ++y)
        std::memcpy(pixels + std::size_t(y) * stride, converted.constScanLine(y), stride);
    img->w = unsigned(converted.width());
    img->h = unsigned(converted.height());
    img->format = format;
    img->stride = stride;
    img->access = pixels;
    img->flags |= IMG_W | IMG_H | IMG_FORMAT | IMG_DIRECT;
    return IMG_ERR_OK;
}

// A view of the pixels of a direct-colour picture, without copying them.
bool view(img_t const* img, QImage& out) {
    if (!img || !(img->flags & IMG_DIRECT) || !img->access || (img->format & IMG_FMT_PALETTE)) return false;
    QImage::Format qt = qtFormatOf(img->format);
    if (qt == QImage::Format_Invalid) return false;
    out = QImage(img->access, int(img->w), int(img->h), int(img->stride), qt);
    return !out.isNull();
}

// The picture as it shows on a white page: what a transparent pixel holds is no colour, most often
// black.
QImage onWhite(QImage const& image) {
    QImage const straight = image.convertToFormat(QImage::Format_ARGB32);
    QImage flat(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        auto const* from = reinterpret_cast<QRgb const*>(straight.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            int const a = qAlpha(from[x]);
            auto const mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            to[x] = qRgb(mix(qRed(from[x])), mix(qGreen(from[x])), mix(qBlue(from[x])));
        }
    }
    return flat;
}

int encode(Codec const* c, img_t* img, QByteArray& bytes) {
    QImage image;
    if (!c || !view(img, image)) return IMG_ERR_PARM;
    if (!QImageWriter::supportedImageFormats().contains(c->qtFormat)) return IMG_ERR_NOTIMPL;
    if (!c->alpha && image.hasAlphaChannel()) image = onWhite(image);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, c->qtFormat);
    if (img->flags & IMG_QUALITY) writer.setQuality(int(img->quality));
    return writer.write(image) ? IMG_ERR_OK : IMG_ERR_DATA;
}

// The library's codec whose extension ends the file name, in any letter case.
Codec const* codecByName(img_lib_t lib, char const* path) {
    char const* dot = std::strrchr(path, '.');
    char const* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash)) return nullptr;
    QByteArray extension = QByteArray(dot + 1).toLower();
    if (extension == "jpeg") extension = "jpg";
    for (img_codec_t codec : lib->codecs)
        if (extension == codecOf(codec)->extension) return codecOf(codec);
    return nullptr;
}

// The divisor of a scaling decode: the largest of 1, 2, 4 and 8 that keeps every target side at or
// above its target.
unsigned scaleDivisor(img_t const& img, unsigned width, unsigned height) {
    unsigned divisor = 1;
    for (unsigned next = 2; next <= 8; next *= 2) {
        bool fits = true;
        if (img.flags & IMG_W) fits = fits && (width + next - 1) / next >= img.w;
        if (img.flags & IMG_H) fits = fits && (height + next - 1) / next >= img.h;
        if (!fits) break;
        divisor = next;
    }
    return divisor;
}

}  // namespace

int img_lib_attach(img_lib_t* lib) {
    if (!lib) return IMG_ERR_PARM;
    auto* created = new (std::nothrow) img_lib;
    if (!created) return IMG_ERR_MEM;
    QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (std::size_t i = 0; i < st_codecCount; ++i)
        if (readable.contains(st_codecs[i].qtFormat)) created->codecs.push_back(img_codec_t(i + 1));
    *lib = created;
    return IMG_ERR_OK;
}

void img_lib_detach(img_lib_t lib) { delete lib; }

std::size_t img_codec_list(img_lib_t lib, img_codec_t* codecs, std::size_t max) {
    if (!lib) return 0;
    for (std::size_t i = 0; i < lib->codecs.size() && i < max; ++i) codecs[i] = lib->codecs[i];
    return lib->codecs.size();
}

std::size_t img_codec_list_bymime(img_lib_t lib, char const* mimeType, img_codec_t* codecs, std::size_t max) {
    if (!lib || !mimeType) return 0;
    std::size_t found = 0;
    for (img_codec_t codec : lib->codecs) {
        if (std::strcmp(codecOf(codec)->mimeType, mimeType) != 0) continue;
        if (found < max) codecs[found] = codec;
        ++found;
    }
    return found;
}

int img_codec_get_criteria(img_codec_t codec, char const** extension, char const** mimeType) {
    Codec const* c = codecOf(codec);
    if (!c) return IMG_ERR_PARM;
    if (extension) *extension = c->extension;
    if (mimeType) *mimeType = c->mimeType;
    return IMG_ERR_OK;
}

int img_decode_validate(img_codec_t const* codecs, std::size_t count, io_stream_t* io, unsigned* index) {
    if (!io || !(io->mode & IO_READ) || (count && !codecs)) return IMG_ERR_PARM;
    Reader reader(io);
    if (!reader.ok()) return IMG_ERR_IO;
    QByteArray format = QImageReader::imageFormat(&reader.file());
    if (format.isEmpty()) return IMG_ERR_FORMAT;
    for (std::size_t i = 0; i < count; ++i) {
        Codec const* c = codecOf(codecs[i]);
        if (c && format == c->qtFormat) {
            if (index) *index = unsigned(i);
            return IMG_ERR_OK;
        }
    }
    return IMG_ERR_FORMAT;
}

int img_load(img_lib_t lib, io_stream_t* io, img_decode_callouts_t const* callouts, img_t* img) {
    if (!lib || !io || !(io->mode & IO_READ) || !img) return IMG_ERR_PARM;
    Reader source(io);
    if (!source.ok()) return IMG_ERR_IO;
    QImageReader reader(&source.file());
    reader.setAutoTransform(false);
    if (!reader.canRead()) return IMG_ERR_FORMAT;
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return IMG_ERR_DATA;
    img->w = unsigned(size.width());
    img->h = unsigned(size.height());
    img->flags |= IMG_W | IMG_H;
    // GIF is palette-based whatever Qt's reader makes of it.
    std::vector<img_format_t> formats =
        reader.format() == "gif" ? std::vector<img_format_t>{IMG_FMT_PAL8} : offeredFormats(reader.imageFormat());
    if (callouts && callouts->choose_format_f &&
        callouts->choose_format_f(callouts->data, img, formats.data(), unsigned(formats.size())) != 0)
        return IMG_ERR_INTR;
    img_format_t chosen = (img->flags & IMG_FORMAT) ? img->format : formats.front();
    if (qtFormatOf(chosen) == QImage::Format_Invalid) return IMG_ERR_PARM;
    QImage image;
    if (!reader.read(&image)) return IMG_ERR_DATA;
    return store(image, chosen, img);
}

int img_load_file(img_lib_t lib, char const* path, img_decode_callouts_t const* callouts, img_t* img) {
    if (!path) return IMG_ERR_PARM;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd == -1) return IMG_ERR_IO;
    io_stream_t* io = io_open(IO_FD, IO_READ, fd);
    int result = io ? img_load(lib, io, callouts, img) : IMG_ERR_IO;
    io_close(io);
    ::close(fd);
    return result;
}

int img_load_resize_file(img_lib_t lib, char const* path, img_choose_callouts_t const* callouts, img_t* img) {
    if (!lib || !path || !img) return IMG_ERR_PARM;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd == -1) return IMG_ERR_IO;
    io_stream_t* io = io_open(IO_FD, IO_READ, fd);
    if (!io) {
        ::close(fd);
        return IMG_ERR_IO;
    }
    int result = IMG_ERR_OK;
    {
        Reader source(io);
        QImageReader reader(&source.file());
        reader.setAutoTransform(false);
        QSize size;
        if (!source.ok()) {
            result = IMG_ERR_IO;
        } else if (!reader.canRead()) {
            result = IMG_ERR_FORMAT;
        } else if (size = reader.size(); !size.isValid() || size.isEmpty()) {
            result = IMG_ERR_DATA;
        }
        if (result == IMG_ERR_OK) {
            unsigned const width = unsigned(size.width()), height = unsigned(size.height());
            img->w = width;
            img->h = height;
            img->flags |= IMG_W | IMG_H;
            std::vector<img_format_t> formats = reader.format() == "gif" ? std::vector<img_format_t>{IMG_FMT_PAL8}
                                                                         : offeredFormats(reader.imageFormat());
            unsigned const count = unsigned(formats.size());
            int answer = 0;
            if (callouts && callouts->choose_format_f)
                answer = callouts->choose_format_f(callouts->data, img, formats.data(), count);
            img_format_t chosen = 0;
            if (answer >= 0 && unsigned(answer) < count)
                chosen = formats[unsigned(answer)];
            else if (answer >= 0 && unsigned(answer) == count && (img->flags & IMG_FORMAT))
                chosen = img->format;
            if (answer < 0 || unsigned(answer) > count) {
                result = IMG_ERR_INTR;
            } else if (qtFormatOf(chosen) == QImage::Format_Invalid || ((img->flags & IMG_W) && img->w == 0) ||
                       ((img->flags & IMG_H) && img->h == 0)) {
                result = IMG_ERR_PARM;
            } else {
                unsigned const divisor = scaleDivisor(*img, width, height);
                if (divisor > 1)
                    reader.setScaledSize(
                        QSize(int((width + divisor - 1) / divisor), int((height + divisor - 1) / divisor)));
                QImage image;
                unsigned const keep = img->flags & IMG_QUALITY;
                img->flags = keep;
                result = reader.read(&image) ? store(image, chosen, img) : IMG_ERR_DATA;
            }
        }
    }
    io_close(io);
    ::close(fd);
    return result;
}

int img_crop(img_t const* src, img_t* dst, unsigned x, unsigned y) {
    QImage image;
    if (!view(src, image) || !dst || (dst->flags & (IMG_W | IMG_H)) != (IMG_W | IMG_H) || dst->w == 0 || dst->h == 0)
        return IMG_ERR_PARM;
    if (x > src->w || y > src->h || dst->w > src->w - x || dst->h > src->h - y) return IMG_ERR_PARM;
    img_format_t format = (dst->flags & IMG_FORMAT) ? dst->format : src->format;
    if ((format & IMG_FMT_PALETTE) || qtFormatOf(format) == QImage::Format_Invalid) return IMG_ERR_PARM;
    QImage part = image.copy(int(x), int(y), int(dst->w), int(dst->h));
    if (part.isNull()) return IMG_ERR_MEM;
    dst->flags = 0;
    return store(part, format, dst);
}

int img_resize_fs(img_t const* src, img_t* dst) {
    QImage image;
    if (!view(src, image) || !dst || src->w == 0 || src->h == 0) return IMG_ERR_PARM;
    bool fixW = dst->flags & IMG_W, fixH = dst->flags & IMG_H;
    if (!fixW && !fixH) return IMG_ERR_PARM;
    if ((fixW && dst->w == 0) || (fixH && dst->h == 0)) return IMG_ERR_PARM;
    unsigned w = dst->w, h = dst->h;
    if (!fixH) h = unsigned((double(src->h) * w + src->w / 2.0) / src->w);
    if (!fixW) w = unsigned((double(src->w) * h + src->h / 2.0) / src->h);
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    QImage scaled = image.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) return IMG_ERR_MEM;
    dst->flags &= unsigned(IMG_QUALITY);
    return store(scaled, src->format, dst);
}

int img_rotate_ortho(img_t const* src, img_t* dst, std::int32_t angle) {
    QImage image;
    if (!view(src, image) || !dst) return IMG_ERR_PARM;
    qreal degrees;
    switch (angle) {
    case IMG_ANGLE_90CW: degrees = 90; break;
    case IMG_ANGLE_180: degrees = 180; break;
    case IMG_ANGLE_90CCW: degrees = 270; break;
    default: return IMG_ERR_PARM;
    }
    QImage turned = image.transformed(QTransform().rotate(degrees));
    if (turned.isNull()) return IMG_ERR_MEM;
    dst->flags = 0;
    return store(turned, src->format, dst);
}

int img_write(img_lib_t lib, io_stream_t* io, img_codec_t codec, img_t* img) {
    if (!lib || !io || !(io->mode & IO_WRITE)) return IMG_ERR_PARM;
    QByteArray bytes;
    int result = encode(codecOf(codec), img, bytes);
    if (result != IMG_ERR_OK) return result;
    return wm::utility::writeAll(io->fd, bytes.constData(), std::size_t(bytes.size())) ? IMG_ERR_OK : IMG_ERR_IO;
}

int img_write_file(img_lib_t lib, char const* path, img_t* img) {
    if (!lib || !path) return IMG_ERR_PARM;
    Codec const* c = codecByName(lib, path);
    if (!c) return IMG_ERR_FORMAT;
    QByteArray bytes;
    int result = encode(c, img, bytes);
    if (result != IMG_ERR_OK) return result;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd == -1) return IMG_ERR_IO;
    bool written = wm::utility::writeAll(fd, bytes.constData(), std::size_t(bytes.size()));
    written = ::close(fd) == 0 && written;
    if (written) return IMG_ERR_OK;
    ::unlink(path);
    return IMG_ERR_IO;
}

void img_free(img_t* img) {
    if (!img) return;
    if (img->flags & IMG_DIRECT) std::free(img->access);
    img->access = nullptr;
    img->flags &= ~unsigned(IMG_DIRECT);
}

io_stream_t* io_open(int type, int mode, int fd) {
    if (type != IO_FD || fd < 0 || !(mode & (IO_READ | IO_WRITE))) {
        errno = EINVAL;
        return nullptr;
    }
    off_t start = ::lseek(fd, 0, SEEK_CUR);
    if (start == -1) return nullptr;
    return new (std::nothrow) io_stream_t{fd, mode, start};
}

void io_close(io_stream_t* io) { delete io; }
