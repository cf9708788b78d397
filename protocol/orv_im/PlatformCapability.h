// Which throttling the application platform applies.
#ifndef ORV_ORV_IM_PLATFORMCAPABILITY_H
#define ORV_ORV_IM_PLATFORMCAPABILITY_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_CAPABILITY(X) X(GlobalThrottling, 1) X(BucketThrottling, 2)

ORV_IM_ENUM(PlatformCapability, ORV_IM_PLATFORM_CAPABILITY)

}  // namespace orv::orv_im

#endif
