#include "protocol/orv_im/ServiceRequestCode.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ServiceRequestCode, ORV_IM_SERVICE_REQUEST_CODE)

}  // namespace orv::orv_im
