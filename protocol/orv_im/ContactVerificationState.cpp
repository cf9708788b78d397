#include "protocol/orv_im/ContactVerificationState.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ContactVerificationState, ORV_IM_CONTACT_VERIFICATION_STATE)

}  // namespace orv::orv_im
