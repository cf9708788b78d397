#include "protocol/orv_im/SharedGroupRecoveryResult.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(SharedGroupRecoveryResult, ORV_IM_SHARED_GROUP_RECOVERY_RESULT)

}  // namespace orv::orv_im
