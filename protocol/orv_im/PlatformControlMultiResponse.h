// One result per command of a PlatformControlMultiRequest; tag 2 is unused.
#ifndef ORV_ORV_IM_PLATFORMCONTROLMULTIRESPONSE_H
#define ORV_ORV_IM_PLATFORMCONTROLMULTIRESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_CONTROL_MULTI_RESPONSE_FIELDS(F) \
    F(Required, 1, packetId, kind::Uint32<>)             \
    F(Repeated, 3, pluginResponse, kind::RecordList<PluginInfoCommandResponse>)

class PlatformControlMultiResponse final : public MessageTle {
    ORV_IM_MESSAGE(PlatformControlMultiResponse, 40, ORV_IM_PLATFORM_CONTROL_MULTI_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
