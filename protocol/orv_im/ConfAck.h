// The invitee takes up a conference invitation.
#ifndef ORV_ORV_IM_CONFACK_H
#define ORV_ORV_IM_CONFACK_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONF_ACK_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)         \
    F(Required, 1, convId, kind::String)

class ConfAck final : public MessageTle {
    ORV_IM_MESSAGE(ConfAck, 16, ORV_IM_CONF_ACK_FIELDS)
};

}  // namespace orv::orv_im

#endif
