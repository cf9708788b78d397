// Whether the server knows an e-mail address.
#ifndef ORV_ORV_IM_EMAILAUTHENTICATIONPRESENCERESPONSECODE_H
#define ORV_ORV_IM_EMAILAUTHENTICATIONPRESENCERESPONSECODE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_EMAIL_AUTHENTICATION_PRESENCE_RESPONSE_CODE(X) \
    X(Found, 1)                                               \
    X(NotFound, 2)

ORV_IM_ENUM(EmailAuthenticationPresenceResponseCode, ORV_IM_EMAIL_AUTHENTICATION_PRESENCE_RESPONSE_CODE)

}  // namespace orv::orv_im

#endif
