// Kinds of re-registration.
#ifndef ORV_ORV_IM_REREGISTRATIONTYPE_H
#define ORV_ORV_IM_REREGISTRATIONTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_RE_REGISTRATION_TYPE(X) \
    X(Restore, 0)                      \
    X(DeviceSwitch, 2)                 \
    X(ServerRequested, 3)

ORV_IM_ENUM(ReRegistrationType, ORV_IM_RE_REGISTRATION_TYPE)

}  // namespace orv::orv_im

#endif
