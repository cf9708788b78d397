// The server's answer to a platform registration.
#ifndef ORV_ORV_IM_PLATFORMREGISTRATIONRESPONSE_H
#define ORV_ORV_IM_PLATFORMREGISTRATIONRESPONSE_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_REGISTRATION_RESPONSE_FIELDS(F)  \
    F(Required, 1, requestId, kind::Uint32<>)            \
    F(Required, 2, pluginInfo, kind::Record<PluginInfo>) \
    F(Required, 3, expirationDate, kind::Varint64<>)     \
    F(Required, 4, resultCode, kind::Uint32<ResultCode::type>)

class PlatformRegistrationResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(PlatformRegistrationResponse, 124, ORV_IM_PLATFORM_REGISTRATION_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
