// The shared group as the server holds it after an update.
#ifndef ORV_ORV_IM_SHAREDGROUPUPDATERESPONSE_H
#define ORV_ORV_IM_SHAREDGROUPUPDATERESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_UPDATE_RESPONSE_FIELDS(F)    \
    F(Required, 1, resultCode, kind::Uint32<>)           \
    F(Required, 2, groupInfo, kind::Record<SharedGroup>) \
    F(Required, 3, action, kind::Uint32<>)               \
    F(Optional, 4, requestId, kind::Uint32<>)

class SharedGroupUpdateResponse final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupUpdateResponse, 102, ORV_IM_SHARED_GROUP_UPDATE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
