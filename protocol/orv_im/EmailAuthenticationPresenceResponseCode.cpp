#include "protocol/orv_im/EmailAuthenticationPresenceResponseCode.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(EmailAuthenticationPresenceResponseCode, ORV_IM_EMAIL_AUTHENTICATION_PRESENCE_RESPONSE_CODE)

}  // namespace orv::orv_im
