// An application of the phone's application platform, as servers and contacts see it.
#ifndef ORV_ORV_IM_PLUGININFO_H
#define ORV_ORV_IM_PLUGININFO_H

#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLUGIN_INFO_FIELDS(F)                    \
    F(Required, 1, pcid, kind::Varint64<>)              \
    F(Required, 2, appInstId, kind::Varint64<>)         \
    F(Optional, 3, bazaarlyId, kind::String)            \
    F(Optional, 4, appVersion, kind::String)            \
    F(Optional, 5, appName, kind::String)               \
    F(Optional, 6, appVendor, kind::String)             \
    F(Optional, 7, ppid, kind::Bytes)                   \
    F(Optional, 8, packageId, kind::String)             \
    F(Optional, 9, blocked, kind::Bool)                 \
    F(Optional, 10, platformVersion, kind::Uint32<>)    \
    F(Optional, 11, maxMonthlyUsage, kind::Uint32<>)    \
    F(Optional, 12, numBurstMinAllowed, kind::Uint32<>) \
    F(Optional, 13, tokenBucketSize, kind::Uint32<>)    \
    F(Optional, 14, tokenRefreshRate, kind::Uint32<>)

class PluginInfo final : public Tle {
    ORV_IM_RECORD(PluginInfo, ORV_IM_PLUGIN_INFO_FIELDS)
};

}  // namespace orv::orv_im

#endif
