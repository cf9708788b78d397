// The owner's answer to a ConfAllowInvite.
#ifndef ORV_ORV_IM_CONFALLOWINVITERESPONSE_H
#define ORV_ORV_IM_CONFALLOWINVITERESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONF_ALLOW_INVITE_RESPONSE_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                           \
    F(Required, 1, convId, kind::String)            \
    F(Required, 2, pin, kind::String)               \
    F(Required, 4, allow, kind::Bool)

class ConfAllowInviteResponse final : public MessageTle {
    ORV_IM_MESSAGE(ConfAllowInviteResponse, 34, ORV_IM_CONF_ALLOW_INVITE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
