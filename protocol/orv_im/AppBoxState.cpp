#include "protocol/orv_im/AppBoxState.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxState, ORV_IM_APP_BOX_STATE_FIELDS)

}  // namespace orv::orv_im
