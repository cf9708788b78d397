// Between members during a recovery; action is a SharedGroupHandshakeAction.
// registrationID is spelled with a capital D on purpose.
#ifndef ORV_ORV_IM_SHAREDGROUPRECOVERYPEERHANDSHAKE_H
#define ORV_ORV_IM_SHAREDGROUPRECOVERYPEERHANDSHAKE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_RECOVERY_PEER_HANDSHAKE_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                                     \
    F(Required, 1, action, kind::Uint32<>)                    \
    F(Required, 2, groupName, kind::String)                   \
    F(Optional, 3, registrationID, kind::Varint64<>)

class SharedGroupRecoveryPeerHandshake final : public MessageTle {
    ORV_IM_MESSAGE(SharedGroupRecoveryPeerHandshake, 109, ORV_IM_SHARED_GROUP_RECOVERY_PEER_HANDSHAKE_FIELDS)
};

}  // namespace orv::orv_im

#endif
