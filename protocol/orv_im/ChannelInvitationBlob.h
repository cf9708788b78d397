// Invites a contact to follow a channel.
#ifndef ORV_ORV_IM_CHANNELINVITATIONBLOB_H
#define ORV_ORV_IM_CHANNELINVITATIONBLOB_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CHANNEL_INVITATION_BLOB_FIELDS(F) \
    F(Required, 1, channelId, kind::String)      \
    F(Optional, 2, caption, kind::String)        \
    F(Required, 3, invitationId, kind::Uint32<>)

class ChannelInvitationBlob final : public MessageTle {
    ORV_IM_MESSAGE(ChannelInvitationBlob, 3, ORV_IM_CHANNEL_INVITATION_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
