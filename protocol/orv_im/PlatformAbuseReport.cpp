#include "protocol/orv_im/PlatformAbuseReport.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformAbuseReport, ORV_IM_PLATFORM_ABUSE_REPORT_FIELDS)

}  // namespace orv::orv_im
