// A report of abuse concerning an application.
#ifndef ORV_ORV_IM_PLATFORMABUSEREPORT_H
#define ORV_ORV_IM_PLATFORMABUSEREPORT_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_ABUSE_REPORT_FIELDS(F)           \
    F(Required, 1, pluginInfo, kind::Record<PluginInfo>) \
    F(Optional, 2, lastSubmitted, kind::Varint64<>)      \
    F(Optional, 3, message, kind::String)                \
    F(Optional, 4, messageCount, kind::Uint32<>)

class PlatformAbuseReport final : public MessageTle {
    ORV_IM_MESSAGE(PlatformAbuseReport, 117, ORV_IM_PLATFORM_ABUSE_REPORT_FIELDS)
};

}  // namespace orv::orv_im

#endif
