// Whether a display image is carried or removed.
#ifndef ORV_ORV_IM_DISPLAYIMAGEFLAG_H
#define ORV_ORV_IM_DISPLAYIMAGEFLAG_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_DISPLAY_IMAGE_FLAG(X) \
    X(None, 1)                       \
    X(Avatar, 2)

ORV_IM_ENUM(DisplayImageFlag, ORV_IM_DISPLAY_IMAGE_FLAG)

}  // namespace orv::orv_im

#endif
