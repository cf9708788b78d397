#include "protocol/orv_im/PluginResultCode.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(PluginResultCode, ORV_IM_PLUGIN_RESULT_CODE)

}  // namespace orv::orv_im
