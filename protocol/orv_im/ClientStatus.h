// Reports the applications registered with the platform and their throttling parameters.
// The application records travel under tag 1 here, not 127.
#ifndef ORV_ORV_IM_CLIENTSTATUS_H
#define ORV_ORV_IM_CLIENTSTATUS_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PlatformInfo.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CLIENT_STATUS_FIELDS(F)                                   \
    F(Repeated, 1, pluginInfo, kind::RecordList<PluginInfo>)             \
    F(Optional, 2, registrationId, kind::Varint64<>)                     \
    F(Optional, 3, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Optional, 4, platformInfo, kind::Record<PlatformInfo>)

class ClientStatus final : public MessageTle {
    ORV_IM_MESSAGE(ClientStatus, 116, ORV_IM_CLIENT_STATUS_FIELDS)
};

}  // namespace orv::orv_im

#endif
