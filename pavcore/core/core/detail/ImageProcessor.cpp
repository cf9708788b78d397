#include "pavcore/core/core/detail/ImageProcessor.h"

#include "pavcore/core/core/detail/fileSize.h"
#include "pavcore/core/core/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/Unlinker.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <libexif/exif-data.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>

namespace pav::core::detail {

namespace {

char const* const supportedMimeTypes[] = {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff"};
char const* const tag = "pav::core::detail::ImageProcessor";
// Quarter turns that bring a picture upright, by EXIF orientation.
struct Turn {
    unsigned orientation;
    std::int32_t angle;
};
Turn const st_turns[] = {{6, IMG_ANGLE_90CW}, {3, IMG_ANGLE_180}, {8, IMG_ANGLE_90CCW}};

#define IMG_LOG(severity) ORV_LOG(severity) << tag << "[" << name << "]"

// Decoded pixels, released (and logged) when the owner goes.
struct Pixels {
    Pixels() { std::memset(&img, 0, sizeof img); }
    ~Pixels() { release(); }
    Pixels(Pixels const&) = delete;
    Pixels& operator=(Pixels const&) = delete;
    void release() {
        if (!(img.flags & IMG_DIRECT)) return;
        ORV_LOG(7) << tag << ": Freeing image memory";
        img_free(&img);
    }
    img_t img;
};

struct Stream {
    explicit Stream(io_stream_t* opened) : io(opened) {}
    ~Stream() { io_close(io); }
    Stream(Stream const&) = delete;
    Stream& operator=(Stream const&) = delete;
    io_stream_t* io;
};

// The transfers' file size, with EOVERFLOW for sizes of 4 GiB or more.
bool sizeOf(orv::os::OpenFile const& file, std::uint32_t& size) {
    if (fileSize(file, size)) return true;
    if (errno == EFBIG) errno = EOVERFLOW;
    return false;
}

bool seekStart(int fd) {
    return orv::os::retryTimed("::lseek", [fd] { return ::lseek(fd, 0, SEEK_SET); }) == 0;
}

// The decision taken once the header is known.
struct Choice {
    std::uint32_t fileSize;
    ImageProcessor::Rules const* rules;
    std::uint64_t maxPixels;
    bool fits = false;
    bool tooManyPixels = false;
};

int chooseFormat(std::uintptr_t data, img_t* img, img_format_t const* formats, unsigned count) {
    auto& choice = *reinterpret_cast<Choice*>(data);
    if (choice.fileSize <= choice.rules->maxBytes && img->w <= choice.rules->maxWidth &&
        img->h <= choice.rules->maxHeight) {
        choice.fits = true;
        return 1;
    }
    if (std::uint64_t(img->w) * img->h > choice.maxPixels) {
        choice.tooManyPixels = true;
        return 1;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (!(formats[i] & IMG_FMT_PALETTE)) {
            img->format = formats[i];
            img->flags |= IMG_FORMAT;
            return 0;
        }
    }
    img->format = IMG_FMT_XRGB8888;
    img->flags |= IMG_FORMAT;
    return 0;
}

int copyHeader(std::uintptr_t data, img_t* img, img_format_t const*, unsigned) {
    *reinterpret_cast<img_t*>(data) = *img;
    return 1;
}

boost::optional<unsigned> exifOrientation(std::string const& name, orv::os::OpenFile const& in) {
    IMG_LOG(6) << ": Looking for EXIF orientation";
    if (!seekStart(in.fd())) {
        IMG_LOG(3) << ": Can't seek to start of file to get EXIF data: " << std::strerror(errno);
        return boost::none;
    }
    std::string bytes;
    if (!orv::os::readAll(in, bytes)) {
        IMG_LOG(3) << ": Can't read file contents to get EXIF data: " << std::strerror(errno);
        return boost::none;
    }
    ExifData* exif =
        exif_data_new_from_data(reinterpret_cast<unsigned char const*>(bytes.data()), unsigned(bytes.size()));
    if (!exif) {
        IMG_LOG(3) << ": Can't read EXIF data from file";
        return boost::none;
    }
    boost::optional<unsigned> orientation;
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->size < 2)
        IMG_LOG(6) << ": No EXIF orientation tag in image";
    else
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    return orientation;
}

}  // namespace

ImageProcessor::ImageProcessor(std::string const& directory, std::uint64_t maxPixels)
    : m_tempFile((boost::filesystem::path(directory) / "temp").string()),
      m_lib(nullptr),
      m_jpegCodec(0),
      m_maxPixels(maxPixels) {
    int result = img_lib_attach(&m_lib);
    if (result != IMG_ERR_OK) throw init_error("Can't initialize image library; error=" + std::to_string(result));
    if (img_codec_list_bymime(m_lib, "image/jpeg", &m_jpegCodec, 1) == 0) {
        img_lib_detach(m_lib);
        throw init_error("Can't find image/jpeg codec");
    }
}

ImageProcessor::~ImageProcessor() { img_lib_detach(m_lib); }

bool ImageProcessor::isSupportedMimeType(std::string const& mimeType) {
    for (char const* type : supportedMimeTypes)
        if (mimeType == type) return true;
    return false;
}

bool ImageProcessor::fitPicture(std::string const& name, orv::os::OpenFile const& in, Rules const& rules,
                                orv::os::OpenFile const& out, std::string& mimeType, bool& converted) {
    int const fd = in.fd();
    if (!seekStart(fd)) {
        IMG_LOG(2) << ": Can't lseek() read fd=" << fd << ": " << std::strerror(errno);
        return false;
    }
    std::uint32_t fileSize;
    if (!sizeOf(in, fileSize)) {
        IMG_LOG(2) << ": Can't determine size of file fd=" << fd << ": " << std::strerror(errno);
        return false;
    }
    IMG_LOG(5) << ": Attempting to load as picture";
    Pixels decoded;
    {
        Stream stream(io_open(IO_FD, IO_READ, fd));
        if (!stream.io) {
            IMG_LOG(2) << ": Can't open I/O stream on read fd=" << fd << ": " << std::strerror(errno);
            return false;
        }
        std::vector<img_codec_t> codecs(img_codec_list(m_lib, nullptr, 0));
        codecs.resize(img_codec_list(m_lib, codecs.data(), codecs.size()));
        unsigned index = 0;
        int result = img_decode_validate(codecs.data(), codecs.size(), stream.io, &index);
        char const* detected = nullptr;
        if (result == IMG_ERR_OK) result = img_codec_get_criteria(codecs[index], nullptr, &detected);
        if (result != IMG_ERR_OK) {
            IMG_LOG(5) << ": Unable to load as a picture: result=" << result;
            return false;
        }
        mimeType = detected;
        ORV_LOG(7) << tag << ": Detected MIME type: " << mimeType;
        if (!isSupportedMimeType(mimeType)) {
            IMG_LOG(5) << ": MIME type=\"" << mimeType << "\" is not a supported picture MIME type";
            return false;
        }
        Choice choice{fileSize, &rules, m_maxPixels};
        img_decode_callouts_t callouts{&chooseFormat, reinterpret_cast<std::uintptr_t>(&choice)};
        result = img_load(m_lib, stream.io, &callouts, &decoded.img);
        if (choice.fits) {
            IMG_LOG(5) << ": Image is " << decoded.img.w << "x" << decoded.img.h << " size=" << fileSize << " "
                       << mimeType << " which is already <= " << rules;
            converted = false;
            return true;
        }
        if (choice.tooManyPixels) {
            IMG_LOG(4) << ": Image is " << decoded.img.w << "x" << decoded.img.h
                       << " which exceeds the pixel limit=" << m_maxPixels << "; refusing to decode";
            return false;
        }
        if (result != IMG_ERR_OK) {
            IMG_LOG(5) << ": Unable to load as a picture: result=" << result;
            return false;
        }
    }

    boost::optional<unsigned> orientation = exifOrientation(name, in);
    if (orv::log::detail::enabled(5)) {
        std::ostringstream shown;
        if (orientation)
            shown << *orientation;
        else
            shown << "none";
        IMG_LOG(5) << ": Loaded " << decoded.img.w << "x" << decoded.img.h << " image size=" << fileSize << " "
                   << mimeType << " exifOrientation=" << shown.str();
    }
    mimeType = "image/jpeg";

    Pixels scaled;
    if (double(decoded.img.w) / decoded.img.h > double(rules.maxWidth) / rules.maxHeight) {
        scaled.img.flags = IMG_W;
        scaled.img.w = std::min(rules.maxWidth, decoded.img.w);
    } else {
        scaled.img.flags = IMG_H;
        scaled.img.h = std::min(rules.maxHeight, decoded.img.h);
    }
    int result = img_resize_fs(&decoded.img, &scaled.img);
    if (result != IMG_ERR_OK) {
        IMG_LOG(4) << ": Can't resize: error=" << result;
        return false;
    }
    IMG_LOG(5) << ": Resized image to " << scaled.img.w << "x" << scaled.img.h;
    decoded.release();

    Pixels rotated;
    img_t* picture = &scaled.img;
    for (Turn const& turn : st_turns) {
        if (!orientation || *orientation != turn.orientation) continue;
        result = img_rotate_ortho(&scaled.img, &rotated.img, turn.angle);
        if (result != IMG_ERR_OK) {
            IMG_LOG(3) << ": Can't rotate image to canonical orientation using rule=" << turn.angle
                       << ": result=" << result << "; will proceed with unrotated image";
        } else {
            IMG_LOG(5) << ": Rotated image to canonical orientation";
            picture = &rotated.img;
        }
    }

    int const outFd = out.fd();
    for (std::uint32_t quality : rules.qualities) {
        IMG_LOG(5) << ": Encoding image/jpeg at quality=" << quality;
        picture->flags |= IMG_QUALITY;
        picture->quality = quality;
        if (!seekStart(outFd)) {
            ORV_LOG(2) << tag << ": Can't lseek() write fd=" << outFd << ": " << std::strerror(errno);
            return false;
        }
        if (orv::os::retryTimed("ftruncate", [outFd] { return ::ftruncate(outFd, 0); }) != 0) {
            ORV_LOG(2) << tag << ": Can't ftruncate() write fd=" << outFd << ": " << std::strerror(errno);
            return false;
        }
        {
            Stream stream(io_open(IO_FD, IO_WRITE, outFd));
            result = stream.io ? img_write(m_lib, stream.io, m_jpegCodec, picture) : IMG_ERR_IO;
        }
        if (result != IMG_ERR_OK) {
            IMG_LOG(2) << ": Couldn't write image/jpeg to write fd=" << outFd << ": error=" << result;
            return false;
        }
        if (::fsync(outFd) != 0) {
            IMG_LOG(2) << ": Can't fsync() write fd=" << outFd << ": " << std::strerror(errno);
            return false;
        }
        std::uint32_t size;
        if (!sizeOf(out, size)) {
            IMG_LOG(2) << ": Can't determine size of file fd=" << outFd << ": " << std::strerror(errno);
            return false;
        }
        if (size > rules.maxBytes) {
            IMG_LOG(5) << ": Resulting image/jpeg at quality=" << quality << " is too large; size=" << size << " (> "
                       << rules.maxBytes << ") bytes";
            continue;
        }
        IMG_LOG(5) << ": Successfully resized into " << picture->w << "x" << picture->h
                   << " image/jpeg quality=" << quality << " size=" << size;
        converted = true;
        return true;
    }
    IMG_LOG(4) << ": No reduction in quality will allow image to be encoded as <= " << rules.maxBytes
               << " bytes; giving up";
    return false;
}

bool ImageProcessor::fitPictureData(std::string const& name, orv::os::OpenFile const& in, Rules const& rules,
                                    std::string& data, std::string& mimeType, bool& converted) {
    orv::os::Unlinker removeScratch(m_tempFile);
    bool done = false;
    try {
        // A planted link must not redirect the scratch file.
        orv::os::OpenFile scratch =
            orv::os::openWithMode(m_tempFile, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        done = fitPicture(name, in, rules, scratch, mimeType, converted);
        int fd = scratch.m_fd.release();
        if (orv::os::retryTimed("close", [fd] { return ::close(fd); }) != 0) throw orv::os::system_error(errno);
    } catch (orv::os::system_error const& e) {
        IMG_LOG(2) << ": Can't open temporary file=" << m_tempFile << ": " << e.what();
        return false;
    }
    if (!done) return false;
    if (converted) {
        std::string bytes;
        if (!orv::os::readFile(m_tempFile, bytes)) {
            IMG_LOG(2) << ": Can't read file=" << m_tempFile;
            return false;
        }
        data.swap(bytes);
        return true;
    }
    if (!seekStart(in.fd())) {
        IMG_LOG(2) << ": Can't lseek() read fd=" << in.fd() << ": " << std::strerror(errno);
        return false;
    }
    std::string bytes;
    if (!orv::os::readAll(in, bytes)) {
        IMG_LOG(2) << ": Can't read from read fd=" << in.fd();
        return false;
    }
    data.swap(bytes);
    return true;
}

boost::optional<ImageProcessor::Identity> ImageProcessor::identify(std::string const& path) {
    // The path stays out of the log: file names never go there.
    std::string const name = "identify";
    IMG_LOG(6) << ": Identifying";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        IMG_LOG(2) << ": Can't stat(): " << std::strerror(errno);
        return boost::none;
    }
    img_t header;
    std::memset(&header, 0, sizeof header);
    img_t scratch;
    std::memset(&scratch, 0, sizeof scratch);
    img_decode_callouts_t callouts{&copyHeader, reinterpret_cast<std::uintptr_t>(&header)};
    int result = img_load_file(m_lib, path.c_str(), &callouts, &scratch);
    img_free(&scratch);
    if (result != IMG_ERR_OK && result != IMG_ERR_INTR) {
        IMG_LOG(4) << ": Can't identify image: error=" << result;
        return boost::none;
    }
    if (!(header.flags & IMG_W) || !(header.flags & IMG_H)) return boost::none;
    if (st.st_size >= (off_t(1) << 32)) {
        IMG_LOG(2) << ": Cannot get file size: " << std::strerror(EOVERFLOW);
        return boost::none;
    }
    Identity identity{header.w, header.h, std::uint32_t(st.st_size)};
    IMG_LOG(6) << ": Identified image as " << identity;
    return identity;
}

std::ostream& operator<<(std::ostream& out, ImageProcessor::Identity const& identity) {
    return out << identity.width << "x" << identity.height << " size=" << identity.size;
}

std::ostream& operator<<(std::ostream& out, ImageProcessor::Rules const& rules) {
    return out << rules.maxWidth << "x" << rules.maxHeight << " size=" << rules.maxBytes;
}

}  // namespace pav::core::detail
