#include "protocol/orv_im/QmAddressInfo.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(QmAddressInfo, ORV_IM_QM_ADDRESS_INFO_FIELDS)

}  // namespace orv::orv_im
