#include "protocol/orv_im/QmBusinessInfo.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(QmBusinessInfo, ORV_IM_QM_BUSINESS_INFO_FIELDS)

}  // namespace orv::orv_im
