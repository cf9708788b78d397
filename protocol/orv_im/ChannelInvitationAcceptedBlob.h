// Reports that a channel invitation was accepted.
#ifndef ORV_ORV_IM_CHANNELINVITATIONACCEPTEDBLOB_H
#define ORV_ORV_IM_CHANNELINVITATIONACCEPTEDBLOB_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CHANNEL_INVITATION_ACCEPTED_BLOB_FIELDS(F) F(Required, 1, invitationId, kind::Uint32<>)

class ChannelInvitationAcceptedBlob final : public MessageTle {
    ORV_IM_MESSAGE(ChannelInvitationAcceptedBlob, 4, ORV_IM_CHANNEL_INVITATION_ACCEPTED_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
