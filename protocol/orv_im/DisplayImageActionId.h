// How the server passes an uploaded display image on.
#ifndef ORV_ORV_IM_DISPLAYIMAGEACTIONID_H
#define ORV_ORV_IM_DISPLAYIMAGEACTIONID_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_DISPLAY_IMAGE_ACTION_ID(X) \
    X(StoreAndForward, 0)                 \
    X(ForwardOnly, 1)

ORV_IM_ENUM(DisplayImageActionId, ORV_IM_DISPLAY_IMAGE_ACTION_ID)

}  // namespace orv::orv_im

#endif
