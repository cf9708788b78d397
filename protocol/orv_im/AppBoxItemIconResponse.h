// The item icons that a contact could load.
#ifndef ORV_ORV_IM_APPBOXITEMICONRESPONSE_H
#define ORV_ORV_IM_APPBOXITEMICONRESPONSE_H

#include "protocol/orv_im/AppBoxItemIcon.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_ITEM_ICON_RESPONSE_FIELDS(F) \
    F(Required, 1, pcid, kind::Varint64<>)          \
    F(Repeated, 2, icons, kind::RecordList<AppBoxItemIcon>)

class AppBoxItemIconResponse final : public MessageTle {
    ORV_IM_MESSAGE(AppBoxItemIconResponse, 112, ORV_IM_APP_BOX_ITEM_ICON_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
