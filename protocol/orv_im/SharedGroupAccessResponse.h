// Address and credentials of a shared group's picture storage.
#ifndef ORV_ORV_IM_SHAREDGROUPACCESSRESPONSE_H
#define ORV_ORV_IM_SHAREDGROUPACCESSRESPONSE_H

#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_ACCESS_RESPONSE_FIELDS(F)      \
    F(Optional, 1, cloudURL, kind::String)                 \
    F(Optional, 2, authHeader, kind::Hidden<kind::String>) \
    F(Optional, 3, httpCode, kind::Uint32<>)               \
    F(Required, 4, resultCode, kind::Uint32<>)             \
    F(Required, 5, requestId, kind::Uint32<>)

class SharedGroupAccessResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(SharedGroupAccessResponse, 56, ORV_IM_SHARED_GROUP_ACCESS_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
