// The groups service's answer to a PIN update; resultCode is a SharedGroupPinUpdateResult.
#ifndef ORV_ORV_IM_SHAREDGROUPPINUPDATERESPONSE_H
#define ORV_ORV_IM_SHAREDGROUPPINUPDATERESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_PIN_UPDATE_RESPONSE_FIELDS(F)                \
    F(Required, 1, transactionId, kind::Uint32<>)                        \
    F(Required, 2, resultCode, kind::Uint32<>)                           \
    F(Required, 3, groupId, kind::String)                                \
    F(Required, 4, memberRegistrationId, kind::Varint64<>)               \
    F(Required, 5, registrationId, kind::Varint64<>)                     \
    F(Required, 6, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Optional, 7, invitation, kind::Hidden<kind::String>)

class SharedGroupPinUpdateResponse final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupPinUpdateResponse, 106, ORV_IM_SHARED_GROUP_PIN_UPDATE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
