// Throttling parameters of the application platform, reported in ClientStatus.
#ifndef ORV_ORV_IM_PLATFORMINFO_H
#define ORV_ORV_IM_PLATFORMINFO_H

#include "protocol/orv_im/PlatformCapability.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_INFO_FIELDS(F)                                   \
    F(Required, 1, capabilities, kind::Uint32<PlatformCapability::type>) \
    F(Optional, 2, throttleRate, kind::Uint32<>)                         \
    F(Optional, 3, maxBurstRate, kind::Uint32<>)                         \
    F(Optional, 4, epoch, kind::Uint32<>)                                \
    F(Optional, 5, tokenSize, kind::Uint32<>)                            \
    F(Optional, 6, staticDataCollectionInterval, kind::Uint32<>)         \
    F(Optional, 7, dynamicDataCollectionInterval, kind::Uint32<>)

class PlatformInfo final : public Tle {
    ORV_IM_RECORD(PlatformInfo, ORV_IM_PLATFORM_INFO_FIELDS)
};

}  // namespace orv::orv_im

#endif
