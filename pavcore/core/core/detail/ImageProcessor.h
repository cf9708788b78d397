// Loading, checking and re-encoding of pictures for transfers.
#ifndef PAV_CORE_DETAIL_IMAGEPROCESSOR_H
#define PAV_CORE_DETAIL_IMAGEPROCESSOR_H

#include "platform/img/img.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::os {
struct OpenFile;
}

namespace pav::core::detail {

class ImageProcessor {
public:
    // The limits of one use; each caller keeps its own.
    struct Rules {
        std::uint32_t maxWidth;
        std::uint32_t maxHeight;
        std::uint32_t maxBytes;
        std::vector<std::uint32_t> qualities;
    };
    struct Identity {
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t size;
    };

    // Pictures with more pixels are refused before any pixel is decoded.
    static constexpr std::uint64_t st_defaultMaxPixels = 48000000;

    // The scratch file is directory + "/temp". Throws pav::core::init_error.
    explicit ImageProcessor(std::string const& directory, std::uint64_t maxPixels = st_defaultMaxPixels);
    ~ImageProcessor();
    ImageProcessor(ImageProcessor const&) = delete;
    ImageProcessor& operator=(ImageProcessor const&) = delete;

    // Exactly one of "image/bmp", "image/gif", "image/jpeg", "image/png" and "image/tiff".
    static bool isSupportedMimeType(std::string const& mimeType);

    // Either reports that in already fits (converted false, mimeType its type, out untouched) or writes
    // a re-encoded JPEG into out from its start (converted true). False when in is no usable picture
    // or no quality fits; name appears only in log lines, so it must never be a file name. Never throws.
    bool fitPicture(std::string const& name, orv::os::OpenFile const& in, Rules const& rules,
                    orv::os::OpenFile const& out, std::string& mimeType, bool& converted);
    // The same, with the result as bytes (the input's own bytes when it already fits), through the
    // scratch file, which is gone afterwards on every path.
    bool fitPictureData(std::string const& name, orv::os::OpenFile const& in, Rules const& rules, std::string& data,
                        std::string& mimeType, bool& converted);
    // Width, height and file size from the header alone.
    boost::optional<Identity> identify(std::string const& path);

    std::string const& tempFile() const { return m_tempFile; }

private:
    std::string m_tempFile;
    img_lib_t m_lib;
    img_codec_t m_jpegCodec;
    std::uint64_t m_maxPixels;
};

std::ostream& operator<<(std::ostream& out, ImageProcessor::Identity const& identity);
std::ostream& operator<<(std::ostream& out, ImageProcessor::Rules const& rules);

}  // namespace pav::core::detail

#endif
