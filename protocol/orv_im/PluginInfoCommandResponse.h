// The result of one PluginInfoCommand, inside PlatformControlMultiResponse.
#ifndef ORV_ORV_IM_PLUGININFOCOMMANDRESPONSE_H
#define ORV_ORV_IM_PLUGININFOCOMMANDRESPONSE_H

#include "protocol/orv_im/PluginResultCode.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLUGIN_INFO_COMMAND_RESPONSE_FIELDS(F) \
    F(Required, 1, requestId, kind::Uint32<>)         \
    F(Required, 2, pcid, kind::Varint64<>)            \
    F(Required, 3, appInstId, kind::Varint64<>)       \
    F(Required, 4, resultCode, kind::Uint32<PluginResultCode::type>)

class PluginInfoCommandResponse final : public Tle {
    ORV_IM_RECORD(PluginInfoCommandResponse, ORV_IM_PLUGIN_INFO_COMMAND_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
