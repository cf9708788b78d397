// Asks which shared groups the user belongs to.
#ifndef ORV_ORV_IM_SHAREDGROUPMEMBERSHIPREQUEST_H
#define ORV_ORV_IM_SHAREDGROUPMEMBERSHIPREQUEST_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_MEMBERSHIP_REQUEST_FIELDS(F)                 \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Optional, 3, requestId, kind::Uint32<>)

class SharedGroupMembershipRequest final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupMembershipRequest, 107, ORV_IM_SHARED_GROUP_MEMBERSHIP_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
