// The server's answer to an identity-service authentication.
#ifndef ORV_ORV_IM_WMIDAUTHENTICATIONRESPONSE_H
#define ORV_ORV_IM_WMIDAUTHENTICATIONRESPONSE_H

#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_WMID_AUTHENTICATION_RESPONSE_FIELDS(F)                    \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>)           \
    F(Optional, 2, encryptedEcoId, kind::String)                         \
    F(Optional, 3, registrationId, kind::Varint64<>)                     \
    F(Optional, 4, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 5, requestId, kind::Uint32<>)                            \
    F(Repeated, 6, encryptedPins, kind::StringList)

class WmidAuthenticationResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(WmidAuthenticationResponse, 42, ORV_IM_WMID_AUTHENTICATION_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
