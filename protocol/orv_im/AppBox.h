// One application box with its items.
#ifndef ORV_ORV_IM_APPBOX_H
#define ORV_ORV_IM_APPBOX_H

#include "protocol/orv_im/AppBoxItem.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_FIELDS(F)              \
    F(Required, 1, pcid, kind::Varint64<>)    \
    F(Required, 2, version, kind::Varint64<>) \
    F(Repeated, 3, items, kind::RecordList<AppBoxItem>)

class AppBox final : public Tle {
    ORV_IM_RECORD(AppBox, ORV_IM_APP_BOX_FIELDS)
};

}  // namespace orv::orv_im

#endif
