// Unregisters an application from the server.
#ifndef ORV_ORV_IM_PLATFORMUNREGISTRATIONREQUEST_H
#define ORV_ORV_IM_PLATFORMUNREGISTRATIONREQUEST_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_UNREGISTRATION_REQUEST_FIELDS(F) \
    F(Required, 1, requestId, kind::Uint32<>)            \
    F(Required, 2, pluginInfo, kind::Record<PluginInfo>)

class PlatformUnregistrationRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(PlatformUnregistrationRequest, 119, ORV_IM_PLATFORM_UNREGISTRATION_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
