// Changes a shared group on the server; action is a SharedGroupUpdateAction.
#ifndef ORV_ORV_IM_SHAREDGROUPUPDATEREQUEST_H
#define ORV_ORV_IM_SHAREDGROUPUPDATEREQUEST_H

#include "protocol/orv_im/InviteMethod.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_UPDATE_REQUEST_FIELDS(F)                     \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 3, action, kind::Uint32<>)                               \
    F(Required, 4, group, kind::Record<SharedGroup>)                     \
    F(Optional, 5, requestId, kind::Uint32<>)                            \
    F(Optional, 6, inviteMethod, kind::Uint32<InviteMethod::type>)

class SharedGroupUpdateRequest final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupUpdateRequest, 101, ORV_IM_SHARED_GROUP_UPDATE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
