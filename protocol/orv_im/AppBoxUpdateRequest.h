// The versions of a contact's application boxes that the sender holds; tag 1 is unused.
#ifndef ORV_ORV_IM_APPBOXUPDATEREQUEST_H
#define ORV_ORV_IM_APPBOXUPDATEREQUEST_H

#include "protocol/orv_im/AppBoxState.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_UPDATE_REQUEST_FIELDS(F) F(Repeated, 2, boxes, kind::RecordList<AppBoxState>)

class AppBoxUpdateRequest final : public MessageTle {
    ORV_IM_MESSAGE(AppBoxUpdateRequest, 114, ORV_IM_APP_BOX_UPDATE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
