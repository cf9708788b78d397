// Several application commands of the server at once; tag 2 is unused.
#ifndef ORV_ORV_IM_PLATFORMCONTROLMULTIREQUEST_H
#define ORV_ORV_IM_PLATFORMCONTROLMULTIREQUEST_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_CONTROL_MULTI_REQUEST_FIELDS(F) \
    F(Required, 1, packetId, kind::Uint32<>)            \
    F(Repeated, 3, pluginInfoCmd, kind::RecordList<PluginInfoCommand>)

class PlatformControlMultiRequest final : public MessageTle {
    ORV_IM_MESSAGE(PlatformControlMultiRequest, 39, ORV_IM_PLATFORM_CONTROL_MULTI_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
