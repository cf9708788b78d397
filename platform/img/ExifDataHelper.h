// One EXIF block of a picture, released with its holder, and its writing into a JPEG file as the
// file's one APP1 segment: the one EXIF writer of the groups service and the UI.
#ifndef ZEL_IMG_EXIFDATAHELPER_H
#define ZEL_IMG_EXIFDATAHELPER_H

#include <libexif/exif-data.h>

#include <boost/optional.hpp>
#include <string>

namespace zel::img {

class ExifDataHelper {
public:
    ExifDataHelper() = default;
    // Takes over the caller's reference; null holds none.
    explicit ExifDataHelper(ExifData* data) : m_data(data) {}
    // The file's EXIF block, or none when it has none or can't be read.
    static ExifDataHelper fromFile(std::string const& path);
    ~ExifDataHelper();
    ExifDataHelper(ExifDataHelper&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
    ExifDataHelper& operator=(ExifDataHelper&& other) noexcept;
    ExifDataHelper(ExifDataHelper const&) = delete;
    ExifDataHelper& operator=(ExifDataHelper const&) = delete;

    ExifData* get() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

    // Frees the embedded thumbnail; gives its size, 0 when there was none.
    unsigned removeThumbnail();
    // The orientation tag of the first directory in the block's byte order; none when absent or not
    // a short.
    boost::optional<unsigned> orientation() const;
    // Changes an existing orientation tag; false when there is none.
    bool setOrientation(unsigned value);

    // The encoded block, starting with "Exif\0\0"; empty when there is none or it can't be encoded.
    std::string block() const;

    // Replaces the EXIF segments of the JPEG file with this block. The file is rewritten through a
    // file beside it and keeps its mode; false, with the file unchanged, when it is no JPEG, the
    // block does not fit one segment, or writing fails.
    bool saveInto(std::string const& jpegPath) const;

    // The JPEG with every "Exif" APP1 segment dropped and one APP1 segment holding block (which
    // starts with "Exif\0\0") placed after the start marker and any APP0 segments; false when jpeg's
    // segments before the scan don't parse or block is too large for a segment.
    static bool splice(std::string const& jpeg, std::string const& block, std::string& out);

private:
    ExifData* m_data = nullptr;
};

}  // namespace zel::img

#endif
