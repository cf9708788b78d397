// Turns a picture file into the JPEG files the groups service stores and sends: the cloud picture,
// the record thumbnail, the square tiny thumbnail and avatars. Each resize steps the JPEG quality
// down until the file fits its limit; the source's EXIF block is carried over without its thumbnail.
// Runs on the event-loop thread and blocks it while the image library works.
#ifndef TUQ_VERIDIA_IMAGEHELPER_H
#define TUQ_VERIDIA_IMAGEHELPER_H

#include "platform/img/img.h"
#include "runtime/os/Permissions.h"

#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace zel::img {
class ExifDataHelper;
}

namespace tuq::veridia {

using zel::img::ExifDataHelper;

class ImageHelper {
public:
    // The configuration's "image." limits, in their order, with their defaults.
    struct Limits {
        std::uint32_t maxSourcePictureSize = 20971520;
        std::uint32_t maxUploadPictureSize = 204800;
        std::uint32_t maxUploadPictureDimension = 1280;
        std::uint32_t maxUploadPictureQuality = 40;
        std::uint32_t maxAvatarPictureSize = 40960;
        std::uint32_t maxAvatarPictureDimension = 341;
        std::uint32_t maxAvatarPictureQuality = 100;
        std::uint32_t minAvatarPictureQuality = 50;
        // Also the hard ceiling of an avatar.
        std::uint32_t maxThumbnailPictureSize = 32768;
        std::uint32_t maxThumbnailPictureQuality = 40;
        std::uint32_t maxTinyThumbnailDimension = 253;
    };

    // One picture of the image library; frees the pixels the library allocated.
    class Image {
    public:
        Image();
        ~Image();
        Image(Image const&) = delete;
        Image& operator=(Image const&) = delete;

        img_t m_img;
    };
    using ImagePtr = std::shared_ptr<Image>;

    struct LoadParameters {
        unsigned m_quality;
        unsigned m_maxDimension;
    };

    class ResizePolicy;
    class VeridiaResizePolicy;
    class ThumbnailResizePolicy;
    class AvatarResizePolicy;

    // Throws utils::fatal_startup_error when the image library can't be attached.
    ImageHelper(orv::os::Permissions const& permissions, Limits const& limits);
    ~ImageHelper();
    ImageHelper(ImageHelper const&) = delete;
    ImageHelper& operator=(ImageHelper const&) = delete;

    // The picture for the cloud; false (logged) on any img_error but the disk's refusal, which it
    // throws (img_storage_fault). An image already decoded may be passed instead of decoding the
    // source.
    bool makeVeridiaPicture(std::string const& source, std::string const& destination, ImagePtr image = ImagePtr());
    // A square avatar; false (logged) on any img_error.
    bool makeAvatarPicture(std::string const& source, std::string const& destination);
    // A picture whose longer side is at most dimension; throws img_error.
    void makeThumbnailPicture(std::string const& source, std::string const& destination, unsigned dimension,
                              ImagePtr image = ImagePtr());
    // The centre square turned upright, with EXIF orientation 1; false when cropping or turning
    // fails, img_error from writing it.
    bool makeTinyThumbnailPicture(std::string const& source, std::string const& destination,
                                  boost::optional<unsigned> dimension = boost::none, ImagePtr image = ImagePtr());

    // Throws img_doesnt_exist, img_file_permission, or img_excess_size when larger than maxSize.
    void checkPictureFile(std::string const& path, std::uint64_t maxSize) const;
    // Throws img_doesnt_exist or img_file_permission.
    std::uint64_t findFileSize(std::string const& path) const;
    // Applies the photo file permissions; false (logged) on failure.
    bool setFilePermissions(std::string const& path) const;

    Limits const& limits() const { return m_limits; }
    orv::os::Permissions const& permissions() const { return m_permissions; }

private:
    // Throws img_file_permission when the library can't decode the source.
    ImagePtr prv_loadPicture(std::string const& source, LoadParameters const& parameters) const;
    bool prv_setExifData(ExifDataHelper const& exif, std::string const& destination) const;

    orv::os::Permissions m_permissions;
    Limits m_limits;
    img_lib_t m_library;
};

}  // namespace tuq::veridia

#endif
