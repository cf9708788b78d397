// The resize strategies of the image helper: first quality, load size, acceptance of a written file
// and the output size. resize() steps the quality down by 5 until a file is accepted.
#ifndef TUQ_VERIDIA_RESIZEPOLICY_H
#define TUQ_VERIDIA_RESIZEPOLICY_H

#include "wmgroups/veridia/ImageHelper.h"

#include <cstdint>
#include <string>

namespace tuq::veridia {

class ImageHelper::ResizePolicy {
public:
    ResizePolicy(ImageHelper& helper, unsigned firstQuality, unsigned maxDimension);
    virtual ~ResizePolicy() = default;
    ResizePolicy(ResizePolicy const&) = delete;
    ResizePolicy& operator=(ResizePolicy const&) = delete;

    virtual LoadParameters makeLoadParameters(unsigned quality) const;
    virtual bool isAcceptable(std::uint64_t fileSize, unsigned quality) const = 0;
    // Writes one attempt at that quality.
    virtual void resizeTo(Image const& image, std::string const& destination, unsigned quality);
    // Target width, height and quality of the output for a decoded input.
    virtual void setOutputFormat(LoadParameters const& parameters, Image const& input, img_t& output) const;

    // Writes the destination from the source (or the decoded image given); throws img_error, and
    // leaves the destination untouched then. The file is written beside the destination and moved
    // over it once accepted, so the source may be the destination.
    void resize(std::string const& source, std::string const& destination, ImagePtr image);

    // The longer side capped at maxDimension: only the capped side is set, so the library keeps the
    // aspect ratio; a picture within the cap keeps its size.
    static void setFormatParameters(img_t& target, unsigned width, unsigned height, unsigned maxDimension,
                                    unsigned quality);

protected:
    void pro_resizePicture(Image const& image, std::string const& destination, LoadParameters const& parameters);

    ImageHelper& m_helper;
    Limits const& m_limits;
    unsigned m_firstQuality;
    unsigned m_maxDimension;
};

class ImageHelper::VeridiaResizePolicy : public ResizePolicy {
public:
    explicit VeridiaResizePolicy(ImageHelper& helper);
    bool isAcceptable(std::uint64_t fileSize, unsigned quality) const override;
};

class ImageHelper::ThumbnailResizePolicy : public ResizePolicy {
public:
    ThumbnailResizePolicy(ImageHelper& helper, unsigned dimension);
    bool isAcceptable(std::uint64_t fileSize, unsigned quality) const override;
};

// Exactly dimension x dimension; accepted up to maxAvatarPictureSize, or up to the thumbnail ceiling
// once the quality is at or below minAvatarPictureQuality.
class ImageHelper::AvatarResizePolicy : public ResizePolicy {
public:
    explicit AvatarResizePolicy(ImageHelper& helper);
    bool isAcceptable(std::uint64_t fileSize, unsigned quality) const override;
    void setOutputFormat(LoadParameters const& parameters, Image const& input, img_t& output) const override;
};

}  // namespace tuq::veridia

#endif
