// The data of an accepted invitation, from the contact that accepted it.
#ifndef ORV_ORV_IM_INVITEACCEPTEDDATABLOB_H
#define ORV_ORV_IM_INVITEACCEPTEDDATABLOB_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_INVITE_ACCEPTED_DATA_BLOB_FIELDS(F)                   \
    ORV_IM_PLUGIN_INFO(F)                                            \
    F(Required, 1, cookie, kind::String)                             \
    F(Required, 2, displayName, kind::String)                        \
    F(Required, 3, pin, kind::Hidden<kind::String>)                  \
    F(Required, 4, registrationPassword, kind::Hidden<kind::String>) \
    F(Optional, 5, clientVersion, kind::Int16<ClientVersion::type>)  \
    F(Required, 6, originalContactInfo, kind::String)

class InviteAcceptedDataBlob final : public MessageTle {
    ORV_IM_MESSAGE(InviteAcceptedDataBlob, 6, ORV_IM_INVITE_ACCEPTED_DATA_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
