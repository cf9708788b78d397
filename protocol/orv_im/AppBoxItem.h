// One item of an application box.
#ifndef ORV_ORV_IM_APPBOXITEM_H
#define ORV_ORV_IM_APPBOXITEM_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_ITEM_FIELDS(F)           \
    F(Required, 1, timestamp, kind::Varint64<>) \
    F(Required, 2, itemId, kind::Uint32<>)      \
    F(Required, 3, text, kind::String)          \
    F(Required, 4, iconId, kind::Uint32<>)      \
    F(Optional, 5, cookie, kind::String)

class AppBoxItem final : public Tle {
    ORV_IM_RECORD(AppBoxItem, ORV_IM_APP_BOX_ITEM_FIELDS)
};

}  // namespace orv::orv_im

#endif
