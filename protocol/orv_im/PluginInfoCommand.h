// One command of the server for one application, inside PlatformControlMultiRequest.
#ifndef ORV_ORV_IM_PLUGININFOCOMMAND_H
#define ORV_ORV_IM_PLUGININFOCOMMAND_H

#include "protocol/orv_im/ControlRequestCommand.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLUGIN_INFO_COMMAND_FIELDS(F)                                \
    F(Required, 1, requestId, kind::Uint32<>)                               \
    F(Required, 2, pcid, kind::Varint64<>)                                  \
    F(Required, 3, appInstId, kind::Varint64<>)                             \
    F(Optional, 4, blockCommand, kind::Uint32<ControlRequestCommand::type>) \
    F(Optional, 5, maxMonthlyUsage, kind::Uint32<>)                         \
    F(Optional, 6, numBurstMinAllowed, kind::Uint32<>)

class PluginInfoCommand final : public Tle {
    ORV_IM_RECORD(PluginInfoCommand, ORV_IM_PLUGIN_INFO_COMMAND_FIELDS)
};

}  // namespace orv::orv_im

#endif
