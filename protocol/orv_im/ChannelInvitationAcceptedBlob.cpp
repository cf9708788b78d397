#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ChannelInvitationAcceptedBlob, ORV_IM_CHANNEL_INVITATION_ACCEPTED_BLOB_FIELDS)

}  // namespace orv::orv_im
