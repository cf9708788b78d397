// The image helper of the root component: the photo file mode and the "image." limits, read in the
// order the configuration lists them.
#include "wmgroups/main/Main.h"

#include "runtime/main/Config.h"
#include "wmgroups/veridia/ImageHelper.h"

namespace tuq::main {

void Main::prv_buildImageHelper(orv::main::Config const& config) {
    orv::os::Permissions const permissions = readPermissions(config, "photo.filemode");
    veridia::ImageHelper::Limits limits;
    struct Key {
        char const* name;
        std::uint32_t veridia::ImageHelper::Limits::*field;
    };
    static Key const st_keys[] = {
        {"image.maxSourcePictureSize", &veridia::ImageHelper::Limits::maxSourcePictureSize},
        {"image.maxUploadPictureSize", &veridia::ImageHelper::Limits::maxUploadPictureSize},
        {"image.maxUploadPictureDimension", &veridia::ImageHelper::Limits::maxUploadPictureDimension},
        {"image.maxUploadPictureQuality", &veridia::ImageHelper::Limits::maxUploadPictureQuality},
        {"image.maxAvatarPictureSize", &veridia::ImageHelper::Limits::maxAvatarPictureSize},
        {"image.maxAvatarPictureDimension", &veridia::ImageHelper::Limits::maxAvatarPictureDimension},
        {"image.maxAvatarPictureQuality", &veridia::ImageHelper::Limits::maxAvatarPictureQuality},
        {"image.minAvatarPictureQuality", &veridia::ImageHelper::Limits::minAvatarPictureQuality},
        {"image.maxThumbnailPictureSize", &veridia::ImageHelper::Limits::maxThumbnailPictureSize},
        {"image.maxThumbnailPictureQuality", &veridia::ImageHelper::Limits::maxThumbnailPictureQuality},
        {"image.maxTinyThumbnailDimension", &veridia::ImageHelper::Limits::maxTinyThumbnailDimension},
    };
    for (Key const& key : st_keys) limits.*key.field = readUnsigned(config, key.name);
    m_imageHelper = std::make_unique<veridia::ImageHelper>(permissions, limits);
}

veridia::ImageHelper& Main::getImageHelper() { return *m_imageHelper; }

}  // namespace tuq::main
