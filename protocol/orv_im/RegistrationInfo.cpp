#include "protocol/orv_im/RegistrationInfo.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(RegistrationInfo, ORV_IM_REGISTRATION_INFO_FIELDS)

}  // namespace orv::orv_im
