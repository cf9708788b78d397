#include "protocol/orv_im/PluginInfoCommand.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PluginInfoCommand, ORV_IM_PLUGIN_INFO_COMMAND_FIELDS)

}  // namespace orv::orv_im
