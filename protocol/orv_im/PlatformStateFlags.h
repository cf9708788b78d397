// What a platform notification asks for; a bit set, RequestNone when empty.
#ifndef ORV_ORV_IM_PLATFORMSTATEFLAGS_H
#define ORV_ORV_IM_PLATFORMSTATEFLAGS_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_STATE_FLAGS(X) \
    X(RequestNone, 0)                  \
    X(RequestPluginState, 1)           \
    X(RefreshPluginState, 2)           \
    X(RequestBlockState, 4)            \
    X(RequestUnblockState, 8)          \
    X(RequestPlatformEnableState, 16)  \
    X(RequestPlatformDisableState, 32)

ORV_IM_ENUM(PlatformStateFlags, ORV_IM_PLATFORM_STATE_FLAGS)

}  // namespace orv::orv_im

#endif
