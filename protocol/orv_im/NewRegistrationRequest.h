// First registration of the device with the server.
#ifndef ORV_ORV_IM_NEWREGISTRATIONREQUEST_H
#define ORV_ORV_IM_NEWREGISTRATIONREQUEST_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_NEW_REGISTRATION_REQUEST_FIELDS(F)                    \
    F(Required, 1, clientVersion, kind::Int16<ClientVersion::type>)  \
    F(Required, 2, encryptedDevicePIN, kind::String)                 \
    F(Required, 3, displayName, kind::String)                        \
    F(Required, 4, clientCapabilities, kind::Uint32<>)               \
    F(Required, 5, hriMCCMNC, kind::String)                          \
    F(Optional, 7, DORNUserId, kind::Uint32<>)                       \
    F(Required, 8, registrationPassword, kind::Hidden<kind::String>) \
    F(Optional, 9, clientBundle, kind::String)                       \
    F(Optional, 10, javaAppVersion, kind::String)                    \
    F(Required, 11, requestId, kind::Uint32<>)                       \
    F(Optional, 12, encryptedEcoId, kind::String)                    \
    F(Optional, 13, WmidAuthNToken, kind::Hidden<kind::String>)

class NewRegistrationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(NewRegistrationRequest, 65, ORV_IM_NEW_REGISTRATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
