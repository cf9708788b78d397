// The server's answer about one recovered group; resultCode is a SharedGroupRecoveryResult.
#ifndef ORV_ORV_IM_SHAREDGROUPRECOVERYRESPONSE_H
#define ORV_ORV_IM_SHAREDGROUPRECOVERYRESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_RECOVERY_RESPONSE_FIELDS(F)    \
    F(Required, 1, resultCode, kind::Uint32<>)             \
    F(Required, 2, group, kind::Record<SharedGroup>)       \
    F(Optional, 3, invitation, kind::Hidden<kind::String>) \
    F(Optional, 4, requestId, kind::Uint32<>)

class SharedGroupRecoveryResponse final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupRecoveryResponse, 104, ORV_IM_SHARED_GROUP_RECOVERY_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
