// Authentication with the user's identity-service account.
#ifndef ORV_ORV_IM_WMIDAUTHENTICATIONREQUEST_H
#define ORV_ORV_IM_WMIDAUTHENTICATIONREQUEST_H

#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_WMID_AUTHENTICATION_REQUEST_FIELDS(F)           \
    F(Required, 1, encryptedDevicePIN, kind::String)           \
    F(Required, 2, encryptedEcoId, kind::String)               \
    F(Required, 3, WmidAuthNToken, kind::Hidden<kind::String>) \
    F(Required, 4, requestId, kind::Uint32<>)                  \
    F(Optional, 5, registrationId, kind::Varint64<>)

class WmidAuthenticationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(WmidAuthenticationRequest, 41, ORV_IM_WMID_AUTHENTICATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
