// Answer of the groups service to a member's new device PIN.
#ifndef ORV_ORV_IM_SHAREDGROUPPINUPDATERESULT_H
#define ORV_ORV_IM_SHAREDGROUPPINUPDATERESULT_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_PIN_UPDATE_RESULT(X) \
    X(Ok, 0)                                     \
    X(Failed, 1)

ORV_IM_ENUM(SharedGroupPinUpdateResult, ORV_IM_SHARED_GROUP_PIN_UPDATE_RESULT)

}  // namespace orv::orv_im

#endif
