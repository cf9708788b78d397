#include "protocol/orv_im/ServiceRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ServiceRequest, ORV_IM_SERVICE_REQUEST_FIELDS)

}  // namespace orv::orv_im
