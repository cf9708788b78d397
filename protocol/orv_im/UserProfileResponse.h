// The server's answer to a UserProfileRequest (same type code 77).
#ifndef ORV_ORV_IM_USERPROFILERESPONSE_H
#define ORV_ORV_IM_USERPROFILERESPONSE_H

#include "protocol/orv_im/ActionId.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_USER_PROFILE_RESPONSE_FIELDS(F)                 \
    ORV_IM_PLUGIN_INFO(F)                                      \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>) \
    F(Required, 2, fields, kind::Uint32<>)                     \
    F(Required, 3, action, kind::Uint32<ActionId::type>)       \
    F(Optional, 4, profile, kind::Record<UserProfile>)         \
    F(Required, 5, requestId, kind::Uint32<>)

class UserProfileResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(UserProfileResponse, 77, ORV_IM_USER_PROFILE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
