// The server link's part of channel invitations: the acceptance acknowledgement to the inviter.
#include "pavcore/core/core/QmtVazozizur.h"

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

bool QmtVazozizur::sendChannelInvitationAccepted(std::uint32_t invitationId, orv::orv_im::Address const& inviter) {
    orv::orv_im::ChannelInvitationAcceptedBlob const acknowledgement(invitationId);
    // Only the inviter: the user's other devices keep no copy of the inviter's invitation.
    SendResult::type const result = sendToContact(acknowledgement, inviter, false, true, Dequeue()).first;
    if (result == SendResult::Sent || result == SendResult::Queued) return true;
    ORV_LOG(2) << "pav::core::QmtVazozizur: Could not send ACK for channel invitation acceptance invitationId="
               << invitationId << " to=" << inviter << "; result=" << result;
    return false;
}

}  // namespace pav::core
