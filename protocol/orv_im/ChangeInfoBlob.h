// The sender's current PIN and display name, for its contacts.
#ifndef ORV_ORV_IM_CHANGEINFOBLOB_H
#define ORV_ORV_IM_CHANGEINFOBLOB_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CHANGE_INFO_BLOB_FIELDS(F)                           \
    ORV_IM_PLUGIN_INFO(F)                                           \
    F(Required, 1, pin, kind::Hidden<kind::String>)                 \
    F(Optional, 2, displayName, kind::String)                       \
    F(Optional, 3, oldPin, kind::Hidden<kind::String>)              \
    F(Optional, 4, clientVersion, kind::Int16<ClientVersion::type>) \
    F(Optional, 5, registrationId, kind::Varint64<>)                \
    F(Optional, 6, timestamp, kind::Varint64<>)                     \
    F(Repeated, 7, pins, kind::Hidden<kind::StringList>)

class ChangeInfoBlob final : public MessageTle {
    ORV_IM_MESSAGE(ChangeInfoBlob, 19, ORV_IM_CHANGE_INFO_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
