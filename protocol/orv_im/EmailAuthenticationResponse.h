// The server's answer to one step of the e-mail authentication dialogue.
#ifndef ORV_ORV_IM_EMAILAUTHENTICATIONRESPONSE_H
#define ORV_ORV_IM_EMAILAUTHENTICATIONRESPONSE_H

#include "protocol/orv_im/EmailAuthenticationAction.h"
#include "protocol/orv_im/EmailAuthenticationPresenceResponseCode.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_EMAIL_AUTHENTICATION_RESPONSE_FIELDS(F)                                                     \
    F(Required, 1, action, kind::Uint32<EmailAuthenticationAction::type>)                                  \
    F(Optional, 2, registrationId, kind::Varint64<>)                                                       \
    F(Required, 3, resultCode, kind::Uint32<ResultCode::type>)                                             \
    F(Required, 4, encryptedEmailAddress, kind::String)                                                    \
    F(Optional, 5, encryptedOldDevicePIN, kind::String)                                                    \
    F(Optional, 6, checkPresenceResponseCode, kind::Uint32<EmailAuthenticationPresenceResponseCode::type>) \
    F(Optional, 7, assignedToUser, kind::Bool)                                                             \
    F(Optional, 8, dornUserIdMatched, kind::Bool)                                                          \
    F(Required, 9, requestId, kind::Uint32<>)

class EmailAuthenticationResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(EmailAuthenticationResponse, 69, ORV_IM_EMAIL_AUTHENTICATION_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
