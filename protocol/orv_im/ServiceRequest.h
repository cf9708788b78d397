// One client asks a contact's client for its presence or its registration password.
#ifndef ORV_ORV_IM_SERVICEREQUEST_H
#define ORV_ORV_IM_SERVICEREQUEST_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServiceRequestCode.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SERVICE_REQUEST_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                \
    F(Required, 1, requestCode, kind::Uint32<ServiceRequestCode::type>)

class ServiceRequest final : public MessageTle {
    ORV_IM_MESSAGE(ServiceRequest, 30, ORV_IM_SERVICE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
