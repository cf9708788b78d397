#include "wmgroups/veridia/ResizePolicy.h"

#include "platform/img/ExifDataHelper.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/veridia/exceptions.h"

#include <unistd.h>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tuq::veridia {

namespace {

char const st_tag[] = "TUQ::veridia::ImageHelper::ResizePolicy";
using utils::file::QuotedPath;

// Each attempt is written beside the destination under a hidden name with the destination's
// extension (the library picks the codec by it).
std::string workPathFor(std::string const& destination) {
    boost::filesystem::path const target(destination);
    return (target.parent_path() / ("." + target.stem().string() + "-resize" + target.extension().string())).string();
}

bool fullDisk(int error) { return error == ENOSPC || error == EDQUOT; }

// A write the disk refused, full or failing, throws what says which; any other, permission.
[[noreturn]] void throwWriteError(int error, std::string const& why) {
    if (fullDisk(error)) throw img_storage_full(why);
    if (error == EIO) throw img_storage_error(why);
    throw img_file_permission(why);
}

// Removes the attempt's file on every way out but success.
class WorkFile {
public:
    explicit WorkFile(std::string path) : m_path(std::move(path)) {}
    ~WorkFile() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    WorkFile(WorkFile const&) = delete;
    WorkFile& operator=(WorkFile const&) = delete;
    std::string const& path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    std::string m_path;
};

}  // namespace

ImageHelper::ResizePolicy::ResizePolicy(ImageHelper& helper, unsigned firstQuality, unsigned maxDimension)
    : m_helper(helper), m_limits(helper.m_limits), m_firstQuality(firstQuality), m_maxDimension(maxDimension) {}

ImageHelper::LoadParameters ImageHelper::ResizePolicy::makeLoadParameters(unsigned quality) const {
    return LoadParameters{quality, m_maxDimension};
}

void ImageHelper::ResizePolicy::resizeTo(Image const& image, std::string const& destination, unsigned quality) {
    pro_resizePicture(image, destination, makeLoadParameters(quality));
}

void ImageHelper::ResizePolicy::setOutputFormat(LoadParameters const& parameters, Image const& input,
                                                img_t& output) const {
    setFormatParameters(output, input.m_img.w, input.m_img.h, parameters.m_maxDimension, parameters.m_quality);
}

void ImageHelper::ResizePolicy::setFormatParameters(img_t& target, unsigned width, unsigned height,
                                                    unsigned maxDimension, unsigned quality) {
    target.flags &= ~unsigned(IMG_W | IMG_H);
    if (width > maxDimension || height > maxDimension) {
        if (width >= height) {
            target.w = maxDimension;
            target.flags |= IMG_W;
        } else {
            target.h = maxDimension;
            target.flags |= IMG_H;
        }
    } else {
        target.w = width;
        target.h = height;
        target.flags |= IMG_W | IMG_H;
    }
    target.quality = quality;
    target.flags |= IMG_QUALITY;
    ORV_LOG(6) << st_tag << "::setFormatParameters w=" << ((target.flags & IMG_W) ? target.w : 0)
               << " h=" << ((target.flags & IMG_H) ? target.h : 0) << " quality=" << quality;
}

void ImageHelper::ResizePolicy::resize(std::string const& source, std::string const& destination, ImagePtr image) {
    try {
        m_helper.checkPictureFile(source, m_limits.maxSourcePictureSize);
    } catch (img_error const&) {
        ORV_LOG(2) << st_tag << "::resize: Caught img_error exception, rethrowing.";
        throw;
    }
    unsigned quality = m_firstQuality;
    if (!image) {
        ORV_LOG(6) << st_tag << "::resize: Loading image srcPath=" << QuotedPath{source};
        image = m_helper.prv_loadPicture(source, makeLoadParameters(quality));
    }
    ExifDataHelper exif = ExifDataHelper::fromFile(source);
    if (exif) {
        if (unsigned const size = exif.removeThumbnail())
            ORV_LOG(6) << st_tag << "::resize: removing exifData thumbnail size=" << size;
        else
            ORV_LOG(6) << st_tag << "::resize: exifData doesn't have thumbnail data";
    }

    WorkFile work(workPathFor(destination));
    for (;;) {
        resizeTo(*image, work.path(), quality);
        errno = 0;
        if (exif && !m_helper.prv_setExifData(exif, work.path())) {
            int const error = errno;
            ORV_LOG(2) << st_tag << "::resize: Could not save jpeg with new exif data";
            std::string const why = "Could not save jpeg with new exif data" + destination;
            throwWriteError(error, why);
        }
        std::uint64_t const size = m_helper.findFileSize(work.path());
        if (isAcceptable(size, quality)) {
            if (std::rename(work.path().c_str(), destination.c_str()) != 0) {
                ORV_LOG(2) << st_tag << "::resize: Could not move the picture to " << QuotedPath{destination};
                throw img_file_permission("Could not move the picture to " + destination);
            }
            work.release();
            ORV_LOG(5) << st_tag << "::resize: DONE quality=" << quality << " filesize=" << size
                       << " dest=" << QuotedPath{destination};
            return;
        }
        utils::file::deleteFile(work.path());
        if (quality <= 5) {
            ORV_LOG(2) << st_tag << "::resize: Quality got too low while trying to compress image '" << source
                       << "'. Quality=" << quality << ". Throwing.";
            throw img_resize_error("Quality got too low while trying to compress.");
        }
        quality -= 5;
    }
}

void ImageHelper::ResizePolicy::pro_resizePicture(Image const& image, std::string const& destination,
                                                  LoadParameters const& parameters) {
    Image output;
    setOutputFormat(parameters, image, output.m_img);
    int result = img_resize_fs(&image.m_img, &output.m_img);
    if (result != IMG_ERR_OK) throw img_file_permission("Read error " + std::to_string(result));
    errno = 0;
    result = img_write_file(m_helper.m_library, destination.c_str(), &output.m_img);
    if (result != IMG_ERR_OK) {
        // A full disk is no permission fault: say what the file system said.
        int const error = result == IMG_ERR_IO ? errno : 0;
        std::string const why =
            "Could not write the picture to " + destination + ": " +
            (error != 0 ? std::string(std::strerror(error)) : "image library error " + std::to_string(result));
        throwWriteError(error, why);
    }
    if (!m_helper.setFilePermissions(destination)) throw img_file_permission("Could not fix Picture file permissions");
    ORV_LOG(6) << st_tag << "::pro_resizePicture: DONE file=" << QuotedPath{destination};
}

ImageHelper::VeridiaResizePolicy::VeridiaResizePolicy(ImageHelper& helper)
    : ResizePolicy(helper, helper.m_limits.maxUploadPictureQuality, helper.m_limits.maxUploadPictureDimension) {}

bool ImageHelper::VeridiaResizePolicy::isAcceptable(std::uint64_t fileSize, unsigned) const {
    return fileSize <= m_limits.maxUploadPictureSize;
}

ImageHelper::ThumbnailResizePolicy::ThumbnailResizePolicy(ImageHelper& helper, unsigned dimension)
    : ResizePolicy(helper, helper.m_limits.maxThumbnailPictureQuality, dimension) {}

bool ImageHelper::ThumbnailResizePolicy::isAcceptable(std::uint64_t fileSize, unsigned) const {
    return fileSize <= m_limits.maxThumbnailPictureSize;
}

ImageHelper::AvatarResizePolicy::AvatarResizePolicy(ImageHelper& helper)
    : ResizePolicy(helper, helper.m_limits.maxAvatarPictureQuality, helper.m_limits.maxAvatarPictureDimension) {}

bool ImageHelper::AvatarResizePolicy::isAcceptable(std::uint64_t fileSize, unsigned quality) const {
    if (fileSize > m_limits.maxThumbnailPictureSize) return false;
    return fileSize <= m_limits.maxAvatarPictureSize || quality <= m_limits.minAvatarPictureQuality;
}

void ImageHelper::AvatarResizePolicy::setOutputFormat(LoadParameters const& parameters, Image const&,
                                                      img_t& output) const {
    output.w = parameters.m_maxDimension;
    output.h = parameters.m_maxDimension;
    output.quality = parameters.m_quality;
    output.flags |= IMG_W | IMG_H | IMG_QUALITY;
    ORV_LOG(6) << st_tag << "::setFormatParameters w=" << output.w << " h=" << output.h
               << " quality=" << output.quality;
}

}  // namespace tuq::veridia
