#include "protocol/orv_im/QmLocation.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(QmLocation, ORV_IM_QM_LOCATION_FIELDS)

}  // namespace orv::orv_im
