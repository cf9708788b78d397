// One step of the e-mail authentication dialogue.
#ifndef ORV_ORV_IM_EMAILAUTHENTICATIONREQUEST_H
#define ORV_ORV_IM_EMAILAUTHENTICATIONREQUEST_H

#include "protocol/orv_im/EmailAuthenticationAction.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_EMAIL_AUTHENTICATION_REQUEST_FIELDS(F)                     \
    F(Required, 1, action, kind::Uint32<EmailAuthenticationAction::type>) \
    F(Optional, 2, registrationId, kind::Varint64<>)                      \
    F(Optional, 3, encryptedRegistrationKey, kind::Hidden<kind::String>)  \
    F(Required, 4, encryptedDevicePIN, kind::String)                      \
    F(Required, 5, encryptedEmailAddress, kind::String)                   \
    F(Optional, 6, emailSubject, kind::String)                            \
    F(Optional, 7, emailBody, kind::String)                               \
    F(Optional, 8, encryptedAuthToken, kind::Hidden<kind::String>)        \
    F(Required, 10, requestId, kind::Uint32<>)

class EmailAuthenticationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(EmailAuthenticationRequest, 68, ORV_IM_EMAIL_AUTHENTICATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
