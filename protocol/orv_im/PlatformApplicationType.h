// Kinds of applications registered with the platform.
#ifndef ORV_ORV_IM_PLATFORMAPPLICATIONTYPE_H
#define ORV_ORV_IM_PLATFORMAPPLICATIONTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_APPLICATION_TYPE(X) X(OrvDeveloped, 1)

ORV_IM_ENUM(PlatformApplicationType, ORV_IM_PLATFORM_APPLICATION_TYPE)

}  // namespace orv::orv_im

#endif
