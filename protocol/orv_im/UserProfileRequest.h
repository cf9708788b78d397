// Sends profile fields to the server or asks for the stored ones.
// Shares type code 77 with UserProfileResponse: the direction tells them apart.
#ifndef ORV_ORV_IM_USERPROFILEREQUEST_H
#define ORV_ORV_IM_USERPROFILEREQUEST_H

#include "protocol/orv_im/ActionId.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_USER_PROFILE_REQUEST_FIELDS(F)                            \
    ORV_IM_PLUGIN_INFO(F)                                                \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 3, fields, kind::Uint32<>)                               \
    F(Required, 4, action, kind::Uint32<ActionId::type>)                 \
    F(Optional, 5, profile, kind::Record<UserProfile>)                   \
    F(Required, 6, requestId, kind::Uint32<>)                            \
    F(Required, 7, clientCapabilities, kind::Uint32<>)

class UserProfileRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(UserProfileRequest, 77, ORV_IM_USER_PROFILE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
