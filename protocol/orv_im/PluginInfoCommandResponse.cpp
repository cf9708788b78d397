#include "protocol/orv_im/PluginInfoCommandResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PluginInfoCommandResponse, ORV_IM_PLUGIN_INFO_COMMAND_RESPONSE_FIELDS)

}  // namespace orv::orv_im
