// The server's answer to a DeviceSwitch.
#ifndef ORV_ORV_IM_DEVICESWITCHRESPONSE_H
#define ORV_ORV_IM_DEVICESWITCHRESPONSE_H

#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_SWITCH_RESPONSE_FIELDS(F)                \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>) \
    F(Required, 2, requestId, kind::Uint32<>)

class DeviceSwitchResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(DeviceSwitchResponse, 83, ORV_IM_DEVICE_SWITCH_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
