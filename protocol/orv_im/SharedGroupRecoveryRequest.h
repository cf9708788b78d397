// Asks the server to recover shared groups after a device change.
#ifndef ORV_ORV_IM_SHAREDGROUPRECOVERYREQUEST_H
#define ORV_ORV_IM_SHAREDGROUPRECOVERYREQUEST_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_RECOVERY_REQUEST_FIELDS(F)                   \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 3, groups, kind::RecordList<SharedGroup>)                \
    F(Optional, 4, requestId, kind::Uint32<>)

class SharedGroupRecoveryRequest final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupRecoveryRequest, 103, ORV_IM_SHARED_GROUP_RECOVERY_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
