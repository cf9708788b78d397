#include "wmgroups/veridia/ImageHelper.h"

#include "platform/img/ExifDataHelper.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/veridia/ResizePolicy.h"
#include "wmgroups/veridia/exceptions.h"

#include <algorithm>
#include <boost/filesystem/operations.hpp>
#include <cerrno>
#include <cstring>

namespace tuq::veridia {

namespace {

char const st_tag[] = "TUQ::veridia::ImageHelper";
using utils::file::QuotedPath;

// Quarter turns that bring a picture upright, by EXIF orientation (16.16 fixed-point radians).
struct Turn {
    unsigned orientation;
    std::int32_t angle;
};
Turn const st_turns[] = {{3, 0x3243F}, {6, 0x1921F}, {8, 0x4B65F}};

std::int32_t turnFor(unsigned orientation) {
    for (Turn const& turn : st_turns)
        if (turn.orientation == orientation) return turn.angle;
    return 0;
}

// The decode's format choice: the load size and quality of the parameters, and the first direct
// colour format (32-bit direct colour when the decoder offers only palettes).
int chooseFormat(std::uintptr_t data, img_t* img, img_format_t const* formats, unsigned count) {
    auto const& parameters = *reinterpret_cast<ImageHelper::LoadParameters const*>(data);
    ImageHelper::ResizePolicy::setFormatParameters(*img, img->w, img->h, parameters.m_maxDimension,
                                                   parameters.m_quality);
    for (unsigned i = 0; i < count; ++i)
        if (!(formats[i] & IMG_FMT_PALETTE)) return int(i);
    img->format = IMG_FMT_XRGB8888;
    img->flags |= IMG_FORMAT;
    return int(count);
}

}  // namespace

ImageHelper::Image::Image() { std::memset(&m_img, 0, sizeof m_img); }

ImageHelper::Image::~Image() {
    if (m_img.flags & IMG_DIRECT) img_free(&m_img);
}

ImageHelper::ImageHelper(orv::os::Permissions const& permissions, Limits const& limits)
    : m_permissions(permissions), m_limits(limits), m_library(nullptr) {
    int const result = img_lib_attach(&m_library);
    if (result != IMG_ERR_OK)
        throw utils::fatal_startup_error("Can't initialize image library; error=" + std::to_string(result));
}

ImageHelper::~ImageHelper() { img_lib_detach(m_library); }

bool ImageHelper::makeVeridiaPicture(std::string const& source, std::string const& destination, ImagePtr image) {
    try {
        VeridiaResizePolicy(*this).resize(source, destination, std::move(image));
        return true;
    } catch (img_storage_fault const& e) {
        ORV_LOG(2) << st_tag << "::makeVeridiaPicture: The disk refused the picture: " << e.what();
        throw;
    } catch (img_error const& e) {
        ORV_LOG(2) << st_tag << "::makeVeridiaPicture: Caught img_error exception: " << e.what();
        return false;
    }
}

bool ImageHelper::makeAvatarPicture(std::string const& source, std::string const& destination) {
    try {
        AvatarResizePolicy(*this).resize(source, destination, ImagePtr());
        return true;
    } catch (img_error const& e) {
        ORV_LOG(2) << st_tag << "::makeAvatarPicture: Caught img_error exception: " << e.what();
        return false;
    }
}

void ImageHelper::makeThumbnailPicture(std::string const& source, std::string const& destination, unsigned dimension,
                                       ImagePtr image) {
    try {
        ThumbnailResizePolicy(*this, dimension).resize(source, destination, std::move(image));
    } catch (img_error const&) {
        ORV_LOG(2) << st_tag << "::makeThumbnailPicture: Caught img_error exception, rethrowing.";
        throw;
    }
}

bool ImageHelper::makeTinyThumbnailPicture(std::string const& source, std::string const& destination,
                                           boost::optional<unsigned> dimension, ImagePtr image) {
    unsigned const side = dimension ? *dimension : m_limits.maxTinyThumbnailDimension;
    if (!image)
        image = prv_loadPicture(source, {m_limits.maxThumbnailPictureQuality, m_limits.maxTinyThumbnailDimension});
    ExifDataHelper exif = ExifDataHelper::fromFile(source);

    img_t const& decoded = image->m_img;
    unsigned const square = std::min(decoded.w, decoded.h);
    unsigned const xOffset = decoded.h < decoded.w ? (decoded.w - decoded.h) / 2 : 0;
    unsigned const yOffset = decoded.h < decoded.w ? 0 : (decoded.h - decoded.w) / 2;
    auto cropped = std::make_shared<Image>();
    cropped->m_img.flags = IMG_W | IMG_H | IMG_FORMAT;
    cropped->m_img.format = IMG_FMT_XRGB8888;
    cropped->m_img.w = square;
    cropped->m_img.h = square;
    int result = img_crop(&decoded, &cropped->m_img, xOffset, yOffset);
    if (result != IMG_ERR_OK) {
        ORV_LOG(2) << st_tag << "::makeTinyThumbnailPicture: img_crop failed - err=" << result << " w=" << square
                   << " h=" << square << " xOffset=" << xOffset << " yOffset=" << yOffset;
        return false;
    }
    image.reset();

    ImagePtr upright = cropped;
    boost::optional<unsigned> const orientation = exif.orientation();
    if (orientation && *orientation != 1) {
        upright = std::make_shared<Image>();
        result = img_rotate_ortho(&cropped->m_img, &upright->m_img, turnFor(*orientation));
        if (result != IMG_ERR_OK) {
            ORV_LOG(2) << st_tag << "::makeTinyThumbnailPicture: img_rotate_ortho failed. err=" << result;
            return false;
        }
        cropped.reset();
    }

    makeThumbnailPicture(source, destination, side, upright);
    if (exif) {
        exif.removeThumbnail();
        exif.setOrientation(1);
        if (!prv_setExifData(exif, destination))
            ORV_LOG(3) << st_tag << "::makeTinyThumbnailPicture: Unable to set new exif data.";
    }
    return true;
}

void ImageHelper::checkPictureFile(std::string const& path, std::uint64_t maxSize) const {
    std::uint64_t size;
    try {
        size = findFileSize(path);
    } catch (img_error const&) {
        ORV_LOG(2) << st_tag << "::checkPictureFile: Caught img_error exception, rethrowing";
        throw;
    }
    if (size > maxSize) {
        ORV_LOG(2) << st_tag << "::checkPictureFile: the file: " << QuotedPath{path} << " exceeds max size of "
                   << maxSize;
        throw img_excess_size("The file: " + path + " exceeded max size of " + std::to_string(maxSize));
    }
}

std::uint64_t ImageHelper::findFileSize(std::string const& path) const {
    boost::system::error_code error;
    if (!boost::filesystem::exists(path, error)) {
        ORV_LOG(2) << st_tag << "::findFileSize: file not found: filename=" << QuotedPath{path}
                   << ".  Throwing an exception.";
        throw img_doesnt_exist(path);
    }
    std::uintmax_t const size = boost::filesystem::file_size(path, error);
    if (error) {
        ORV_LOG(2) << st_tag << "::findFileSize: cannot access filename=" << QuotedPath{path}
                   << " reason=" << error.category().name() << ":" << error.value() << ".  Throwing an exception.";
        throw img_file_permission(path);
    }
    return size;
}

bool ImageHelper::setFilePermissions(std::string const& path) const {
    if (m_permissions.applyToPath(path)) return true;
    int const error = errno;
    ORV_LOG(2) << st_tag << "::setFilePermissions: Can't set " << m_permissions << " on " << QuotedPath{path}
               << " - err=" << std::strerror(error);
    return false;
}

ImageHelper::ImagePtr ImageHelper::prv_loadPicture(std::string const& source, LoadParameters const& parameters) const {
    auto image = std::make_shared<Image>();
    img_choose_callouts_t const callouts{&chooseFormat, reinterpret_cast<std::uintptr_t>(&parameters)};
    int const result = img_load_resize_file(m_library, source.c_str(), &callouts, &image->m_img);
    if (result != IMG_ERR_OK) {
        ORV_LOG(2) << st_tag << "::prv_loadPicture: img_load_file failed - err=" << result;
        if (result == IMG_ERR_FORMAT) throw img_wrong_type("Read error " + std::to_string(result));
        throw img_file_permission("Read error " + std::to_string(result));
    }
    return image;
}

bool ImageHelper::prv_setExifData(ExifDataHelper const& exif, std::string const& destination) const {
    if (!exif.saveInto(destination)) {
        ORV_LOG(3) << st_tag << "::prv_setExifData: can't write the EXIF block into " << QuotedPath{destination};
        return false;
    }
    if (!setFilePermissions(destination)) {
        ORV_LOG(2) << st_tag << "::prv_setExifData: Could not update file permission on " << QuotedPath{destination};
        return false;
    }
    return true;
}

}  // namespace tuq::veridia
