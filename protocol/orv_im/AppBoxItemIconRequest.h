// Asks a contact for item icons of one of its application boxes.
#ifndef ORV_ORV_IM_APPBOXITEMICONREQUEST_H
#define ORV_ORV_IM_APPBOXITEMICONREQUEST_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_ITEM_ICON_REQUEST_FIELDS(F) \
    F(Required, 1, pcid, kind::Varint64<>)         \
    F(Repeated, 2, externalIconIds, kind::Varint32List<>)

class AppBoxItemIconRequest final : public MessageTle {
    ORV_IM_MESSAGE(AppBoxItemIconRequest, 111, ORV_IM_APP_BOX_ITEM_ICON_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
