#include "protocol/orv_im/ChannelInvitationBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ChannelInvitationBlob, ORV_IM_CHANNEL_INVITATION_BLOB_FIELDS)

}  // namespace orv::orv_im
