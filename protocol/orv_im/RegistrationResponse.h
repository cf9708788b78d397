// The server's answer to the three registration requests.
#ifndef ORV_ORV_IM_REGISTRATIONRESPONSE_H
#define ORV_ORV_IM_REGISTRATIONRESPONSE_H

#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_REGISTRATION_RESPONSE_FIELDS(F)                           \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>)           \
    F(Optional, 2, registrationId, kind::Varint64<>)                     \
    F(Optional, 3, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Optional, 4, registeredSUID, kind::String)                         \
    F(Optional, 5, serverCapabilities, kind::Uint32<>)                   \
    F(Optional, 6, encryptedEmail, kind::String)                         \
    F(Optional, 7, DORNUserId, kind::Uint32<>)                           \
    F(Optional, 8, registeredGUID, kind::String)                         \
    F(Required, 9, requestId, kind::Uint32<>)                            \
    F(Optional, 10, encryptedEcoId, kind::String)

class RegistrationResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(RegistrationResponse, 66, ORV_IM_REGISTRATION_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
