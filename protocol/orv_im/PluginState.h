// One application of the sender and its state, inside PlatformNotification.
#ifndef ORV_ORV_IM_PLUGINSTATE_H
#define ORV_ORV_IM_PLUGINSTATE_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLUGIN_STATE_FIELDS(F)                    \
    F(Optional, 1, pluginInfo, kind::Record<PluginInfo>) \
    F(Required, 2, state, kind::Varint64<>)

class PluginState final : public Tle {
    ORV_IM_RECORD(PluginState, ORV_IM_PLUGIN_STATE_FIELDS)
};

}  // namespace orv::orv_im

#endif
