// One member of a shared group.
#ifndef ORV_ORV_IM_SHAREDGROUPMEMBERSHIP_H
#define ORV_ORV_IM_SHAREDGROUPMEMBERSHIP_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_MEMBERSHIP_FIELDS(F) F(Required, 1, registrationId, kind::Varint64<>)

class SharedGroupMembership final : public Tle {
    ORV_IM_RECORD(SharedGroupMembership, ORV_IM_SHARED_GROUP_MEMBERSHIP_FIELDS)
};

}  // namespace orv::orv_im

#endif
