// The server blocks or unblocks one application.
#ifndef ORV_ORV_IM_PLATFORMCONTROLREQUEST_H
#define ORV_ORV_IM_PLATFORMCONTROLREQUEST_H

#include "protocol/orv_im/ControlRequestCommand.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_CONTROL_REQUEST_FIELDS(F)        \
    F(Required, 1, requestId, kind::Uint32<>)            \
    F(Required, 2, pluginInfo, kind::Record<PluginInfo>) \
    F(Required, 3, command, kind::Uint32<ControlRequestCommand::type>)

class PlatformControlRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(PlatformControlRequest, 123, ORV_IM_PLATFORM_CONTROL_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
