#include "protocol/orv_im/ContactVerification.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ContactVerification, ORV_IM_CONTACT_VERIFICATION_FIELDS)

}  // namespace orv::orv_im
