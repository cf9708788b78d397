// The server's answer to a SetDisplayImage.
#ifndef ORV_ORV_IM_SETDISPLAYIMAGERESPONSE_H
#define ORV_ORV_IM_SETDISPLAYIMAGERESPONSE_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SET_DISPLAY_IMAGE_RESPONSE_FIELDS(F)            \
    ORV_IM_PLUGIN_INFO(F)                                      \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>) \
    F(Required, 2, requestId, kind::Uint32<>)

class SetDisplayImageResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(SetDisplayImageResponse, 94, ORV_IM_SET_DISPLAY_IMAGE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
