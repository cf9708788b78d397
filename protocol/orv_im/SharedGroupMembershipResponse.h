// The shared groups the user belongs to.
#ifndef ORV_ORV_IM_SHAREDGROUPMEMBERSHIPRESPONSE_H
#define ORV_ORV_IM_SHAREDGROUPMEMBERSHIPRESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_MEMBERSHIP_RESPONSE_FIELDS(F) \
    F(Optional, 1, resultCode, kind::Uint32<>)            \
    F(Repeated, 2, groups, kind::RecordList<SharedGroup>) \
    F(Optional, 3, requestId, kind::Uint32<>)

class SharedGroupMembershipResponse final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupMembershipResponse, 108, ORV_IM_SHARED_GROUP_MEMBERSHIP_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
