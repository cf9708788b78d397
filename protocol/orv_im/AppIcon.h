// The icon of an application.
#ifndef ORV_ORV_IM_APPICON_H
#define ORV_ORV_IM_APPICON_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_ICON_FIELDS(F)          \
    F(Required, 1, pcid, kind::Varint64<>) \
    F(Required, 2, imageData, kind::Bytes)

class AppIcon final : public Tle {
    ORV_IM_RECORD(AppIcon, ORV_IM_APP_ICON_FIELDS)
};

}  // namespace orv::orv_im

#endif
