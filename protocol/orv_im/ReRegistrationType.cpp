#include "protocol/orv_im/ReRegistrationType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ReRegistrationType, ORV_IM_RE_REGISTRATION_TYPE)

}  // namespace orv::orv_im
