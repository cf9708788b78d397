// The answer to a PlatformControlRequest.
#ifndef ORV_ORV_IM_PLATFORMCONTROLRESPONSE_H
#define ORV_ORV_IM_PLATFORMCONTROLRESPONSE_H

#include "protocol/orv_im/PluginResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_CONTROL_RESPONSE_FIELDS(F) \
    F(Required, 1, requestId, kind::Uint32<>)      \
    F(Required, 2, resultCode, kind::Uint32<PluginResultCode::type>)

class PlatformControlResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(PlatformControlResponse, 122, ORV_IM_PLATFORM_CONTROL_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
