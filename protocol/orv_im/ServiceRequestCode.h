// The service one client asks of a contact's client.
#ifndef ORV_ORV_IM_SERVICEREQUESTCODE_H
#define ORV_ORV_IM_SERVICEREQUESTCODE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_SERVICE_REQUEST_CODE(X) \
    X(PresenceRequest, 3)              \
    X(PasswordRequest, 4)

ORV_IM_ENUM(ServiceRequestCode, ORV_IM_SERVICE_REQUEST_CODE)

}  // namespace orv::orv_im

#endif
