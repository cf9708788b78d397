// Recovery of the registration bound to a verified e-mail address.
#ifndef ORV_ORV_IM_RECOVERYREGISTRATIONREQUEST_H
#define ORV_ORV_IM_RECOVERYREGISTRATIONREQUEST_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_RECOVERY_REGISTRATION_REQUEST_FIELDS(F)              \
    F(Required, 1, clientVersion, kind::Int16<ClientVersion::type>) \
    F(Required, 2, encryptedDevicePIN, kind::String)                \
    F(Required, 3, clientCapabilities, kind::Uint32<>)              \
    F(Required, 4, hriMCCMNC, kind::String)                         \
    F(Required, 5, encryptedEmailAddress, kind::String)             \
    F(Optional, 7, clientBundle, kind::String)                      \
    F(Optional, 8, javaAppVersion, kind::String)                    \
    F(Required, 9, requestId, kind::Uint32<>)                       \
    F(Required, 12, encryptedEcoId, kind::String)                   \
    F(Required, 13, WMIDAuthNToken, kind::Hidden<kind::String>)

class RecoveryRegistrationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(RecoveryRegistrationRequest, 89, ORV_IM_RECOVERY_REGISTRATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
