// State of a contact verification answer.
#ifndef ORV_ORV_IM_CONTACTVERIFICATIONSTATE_H
#define ORV_ORV_IM_CONTACTVERIFICATIONSTATE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_VERIFICATION_STATE(X) X(Failed, 1)

ORV_IM_ENUM(ContactVerificationState, ORV_IM_CONTACT_VERIFICATION_STATE)

}  // namespace orv::orv_im

#endif
