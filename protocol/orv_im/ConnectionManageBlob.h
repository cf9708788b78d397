// Invitations between contacts that concern another application on the phone, and their
// failure notice.
#ifndef ORV_ORV_IM_CONNECTIONMANAGEBLOB_H
#define ORV_ORV_IM_CONNECTIONMANAGEBLOB_H

#include "protocol/orv_im/ConnectionManageType.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONNECTION_MANAGE_BLOB_FIELDS(F)                    \
    ORV_IM_PLUGIN_INFO(F)                                          \
    F(Required, 1, type, kind::Uint32<ConnectionManageType::type>) \
    F(Optional, 3, message, kind::String)                          \
    F(Optional, 4, invitationId, kind::Uint32<>)                   \
    F(Optional, 6, legacyLinkId, kind::Uint32<>)                   \
    F(Optional, 10, reasonCode, kind::Uint32<>)

class ConnectionManageBlob final : public MessageTle {
    ORV_IM_MESSAGE(ConnectionManageBlob, 24, ORV_IM_CONNECTION_MANAGE_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
