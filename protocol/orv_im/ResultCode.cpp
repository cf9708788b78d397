#include "protocol/orv_im/ResultCode.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ResultCode, ORV_IM_RESULT_CODE)

}  // namespace orv::orv_im
