// A group member's new device PIN; encrypted from the server, in clear once the core relays it.
#ifndef ORV_ORV_IM_SHAREDGROUPPINUPDATEREQUEST_H
#define ORV_ORV_IM_SHAREDGROUPPINUPDATEREQUEST_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_PIN_UPDATE_REQUEST_FIELDS(F)              \
    F(Required, 1, transactionId, kind::Uint32<>)                     \
    F(Required, 2, groupId, kind::String)                             \
    F(Required, 3, memberRegistrationId, kind::Varint64<>)            \
    F(Required, 4, encryptedNewDevicePIN, kind::Hidden<kind::String>) \
    F(Required, 5, expiryTime, kind::Varint64<>)

class SharedGroupPinUpdateRequest final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupPinUpdateRequest, 105, ORV_IM_SHARED_GROUP_PIN_UPDATE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
