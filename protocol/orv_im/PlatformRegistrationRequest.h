// Registers an application of the phone with the server.
#ifndef ORV_ORV_IM_PLATFORMREGISTRATIONREQUEST_H
#define ORV_ORV_IM_PLATFORMREGISTRATIONREQUEST_H

#include "protocol/orv_im/PlatformApplicationType.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_REGISTRATION_REQUEST_FIELDS(F) \
    F(Required, 1, requestId, kind::Uint32<>)          \
    F(Optional, 2, appId, kind::String)                \
    F(Required, 3, name_, kind::String)                \
    F(Required, 4, vendor, kind::String)               \
    F(Optional, 5, appVersion, kind::String)           \
    F(Required, 6, description, kind::String)          \
    F(Optional, 7, appType, kind::Uint32<PlatformApplicationType::type>)

class PlatformRegistrationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(PlatformRegistrationRequest, 125, ORV_IM_PLATFORM_REGISTRATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
