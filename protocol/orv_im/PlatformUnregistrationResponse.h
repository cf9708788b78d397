// The server's answer to a platform unregistration.
#ifndef ORV_ORV_IM_PLATFORMUNREGISTRATIONRESPONSE_H
#define ORV_ORV_IM_PLATFORMUNREGISTRATIONRESPONSE_H

#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_UNREGISTRATION_RESPONSE_FIELDS(F) \
    F(Required, 1, requestId, kind::Uint32<>)             \
    F(Required, 2, resultCode, kind::Uint32<ResultCode::type>)

class PlatformUnregistrationResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(PlatformUnregistrationResponse, 118, ORV_IM_PLATFORM_UNREGISTRATION_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
