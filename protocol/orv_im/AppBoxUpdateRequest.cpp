#include "protocol/orv_im/AppBoxUpdateRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxUpdateRequest, ORV_IM_APP_BOX_UPDATE_REQUEST_FIELDS)

}  // namespace orv::orv_im
