// The icon of application-box items.
#ifndef ORV_ORV_IM_APPBOXITEMICON_H
#define ORV_ORV_IM_APPBOXITEMICON_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_ITEM_ICON_FIELDS(F)     \
    F(Required, 1, externalId, kind::Uint32<>) \
    F(Required, 2, imageData, kind::Bytes)

class AppBoxItemIcon final : public Tle {
    ORV_IM_RECORD(AppBoxItemIcon, ORV_IM_APP_BOX_ITEM_ICON_FIELDS)
};

}  // namespace orv::orv_im

#endif
