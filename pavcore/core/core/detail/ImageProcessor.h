// Loading, checking and re-encoding of pictures for transfers.
#ifndef PAV_CORE_DETAIL_IMAGEPROCESSOR_H
#define PAV_CORE_DETAIL_IMAGEPROCESSOR_H

#include <string>

namespace pav::core::detail {

class ImageProcessor {
public:
    // Exactly one of "image/bmp", "image/gif", "image/jpeg", "image/png" and "image/tiff".
    static bool isSupportedMimeType(std::string const& mimeType);
};

}  // namespace pav::core::detail

#endif
