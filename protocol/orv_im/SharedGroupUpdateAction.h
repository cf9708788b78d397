// What a shared-group update does to the group.
#ifndef ORV_ORV_IM_SHAREDGROUPUPDATEACTION_H
#define ORV_ORV_IM_SHAREDGROUPUPDATEACTION_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_UPDATE_ACTION(X) \
    X(Create, 1)                             \
    X(AddMember, 2)                          \
    X(RemoveMember, 3)                       \
    X(ModifyMember, 4)                       \
    X(FullBackup, 5)                         \
    X(GetHashcode, 6)                        \
    X(Touch, 7)

ORV_IM_ENUM(SharedGroupUpdateAction, ORV_IM_SHARED_GROUP_UPDATE_ACTION)

}  // namespace orv::orv_im

#endif
