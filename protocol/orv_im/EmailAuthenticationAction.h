// Steps of the e-mail authentication dialogue.
#ifndef ORV_ORV_IM_EMAILAUTHENTICATIONACTION_H
#define ORV_ORV_IM_EMAILAUTHENTICATIONACTION_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_EMAIL_AUTHENTICATION_ACTION(X) \
    X(VerifyOwnership, 1)                     \
    X(CheckPresence, 2)                       \
    X(RequestAuthenticationEmail, 3)          \
    X(VerifyToken, 4)

ORV_IM_ENUM(EmailAuthenticationAction, ORV_IM_EMAIL_AUTHENTICATION_ACTION)

}  // namespace orv::orv_im

#endif
