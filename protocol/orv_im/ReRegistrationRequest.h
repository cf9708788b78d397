// Renewal of a registration, and the server's request for one.
#ifndef ORV_ORV_IM_REREGISTRATIONREQUEST_H
#define ORV_ORV_IM_REREGISTRATIONREQUEST_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/ReRegistrationType.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_RE_REGISTRATION_REQUEST_FIELDS(F)                         \
    F(Optional, 1, clientVersion, kind::Int16<ClientVersion::type>)      \
    F(Optional, 2, encryptedDevicePIN, kind::String)                     \
    F(Optional, 3, registrationId, kind::Varint64<>)                     \
    F(Optional, 4, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Optional, 5, clientCapabilities, kind::Uint32<>)                   \
    F(Optional, 6, hriMCCMNC, kind::String)                              \
    F(Optional, 7, registeredSUID, kind::String)                         \
    F(Optional, 8, clientBundle, kind::String)                           \
    F(Optional, 9, javaAppVersion, kind::String)                         \
    F(Optional, 10, registeredGUID, kind::String)                        \
    F(Required, 11, requestId, kind::Uint32<>)                           \
    F(Optional, 12, encryptedEcoId, kind::String)                        \
    F(Optional, 13, WmidAuthNToken, kind::Hidden<kind::String>)          \
    F(Optional, 14, type, kind::Uint32<ReRegistrationType::type>)

class ReRegistrationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(ReRegistrationRequest, 88, ORV_IM_RE_REGISTRATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
