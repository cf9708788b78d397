// Announces to the other participants one that has joined a conference.
#ifndef ORV_ORV_IM_CONFJOIN_H
#define ORV_ORV_IM_CONFJOIN_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONF_JOIN_FIELDS(F)            \
    ORV_IM_PLUGIN_INFO(F)                     \
    F(Required, 1, convId, kind::String)      \
    F(Required, 2, pin, kind::String)         \
    F(Optional, 3, displayName, kind::String) \
    F(Optional, 4, clientVersion, kind::Int16<ClientVersion::type>)

class ConfJoin final : public MessageTle {
    ORV_IM_MESSAGE(ConfJoin, 17, ORV_IM_CONF_JOIN_FIELDS)
};

}  // namespace orv::orv_im

#endif
