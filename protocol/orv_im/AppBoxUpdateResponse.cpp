#include "protocol/orv_im/AppBoxUpdateResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxUpdateResponse, ORV_IM_APP_BOX_UPDATE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
