#include "protocol/orv_im/EmailAuthenticationAction.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(EmailAuthenticationAction, ORV_IM_EMAIL_AUTHENTICATION_ACTION)

}  // namespace orv::orv_im
