#include "protocol/orv_im/PluginInfo.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PluginInfo, ORV_IM_PLUGIN_INFO_FIELDS)

}  // namespace orv::orv_im
