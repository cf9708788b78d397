#include "protocol/orv_im/PluginState.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PluginState, ORV_IM_PLUGIN_STATE_FIELDS)

}  // namespace orv::orv_im
