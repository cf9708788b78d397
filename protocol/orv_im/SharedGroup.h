// One shared group with its members.
#ifndef ORV_ORV_IM_SHAREDGROUP_H
#define ORV_ORV_IM_SHAREDGROUP_H

#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_FIELDS(F)                                        \
    F(Required, 1, groupId, kind::String)                                    \
    F(Repeated, 2, groupMembership, kind::RecordList<SharedGroupMembership>) \
    F(Optional, 3, displayName, kind::String)                                \
    F(Optional, 4, hashCode, kind::Uint32<>)

class SharedGroup final : public Tle {
    ORV_IM_RECORD(SharedGroup, ORV_IM_SHARED_GROUP_FIELDS)
};

}  // namespace orv::orv_im

#endif
