// The answer about a larger version of a picture, the one byte of a response's fileData.
#ifndef ORV_ORV_IM_PICTUREINDICATOR_H
#define ORV_ORV_IM_PICTUREINDICATOR_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_PICTURE_INDICATOR(X) \
    X(NoLarger, 1)                  \
    X(LargerOffered, 2)             \
    X(RequestLarge, 3)              \
    X(LargeAccepted, 4)             \
    X(LargeDeclined, 5)

ORV_IM_ENUM(PictureIndicator, ORV_IM_PICTURE_INDICATOR)

}  // namespace orv::orv_im

#endif
