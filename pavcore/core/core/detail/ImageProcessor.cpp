#include "pavcore/core/core/detail/ImageProcessor.h"

namespace pav::core::detail {

namespace {

char const* const supportedMimeTypes[] = {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff"};

}  // namespace

bool ImageProcessor::isSupportedMimeType(std::string const& mimeType) {
    for (char const* type : supportedMimeTypes)
        if (mimeType == type) return true;
    return false;
}

}  // namespace pav::core::detail
