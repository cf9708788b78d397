// Outcome of a command for one application of the platform.
#ifndef ORV_ORV_IM_PLUGINRESULTCODE_H
#define ORV_ORV_IM_PLUGINRESULTCODE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_PLUGIN_RESULT_CODE(X) X(Ok, 0) X(PluginNotFound, 1) X(InvalidParameter, 2)

ORV_IM_ENUM(PluginResultCode, ORV_IM_PLUGIN_RESULT_CODE)

}  // namespace orv::orv_im

#endif
