#include "protocol/orv_im/AppBox.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBox, ORV_IM_APP_BOX_FIELDS)

}  // namespace orv::orv_im
