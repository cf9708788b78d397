// Asks a conference's owner to allow the invitation of someone.
#ifndef ORV_ORV_IM_CONFALLOWINVITE_H
#define ORV_ORV_IM_CONFALLOWINVITE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONF_ALLOW_INVITE_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                  \
    F(Required, 1, convId, kind::String)   \
    F(Required, 2, pin, kind::String)      \
    F(Optional, 3, displayName, kind::String)

class ConfAllowInvite final : public MessageTle {
    ORV_IM_MESSAGE(ConfAllowInvite, 33, ORV_IM_CONF_ALLOW_INVITE_FIELDS)
};

}  // namespace orv::orv_im

#endif
