// Application boxes that are new, changed or gone since an AppBoxUpdateRequest.
#ifndef ORV_ORV_IM_APPBOXUPDATERESPONSE_H
#define ORV_ORV_IM_APPBOXUPDATERESPONSE_H

#include "protocol/orv_im/AppBox.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_UPDATE_RESPONSE_FIELDS(F)           \
    F(Repeated, 1, newBoxes, kind::RecordList<AppBox>)     \
    F(Repeated, 2, updatedBoxes, kind::RecordList<AppBox>) \
    F(Repeated, 3, removedBoxes, kind::Varint64List<>)

class AppBoxUpdateResponse final : public MessageTle {
    ORV_IM_MESSAGE(AppBoxUpdateResponse, 113, ORV_IM_APP_BOX_UPDATE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
