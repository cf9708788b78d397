#include "pavcore/channels/CoreInvitationCarrier.h"

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"

namespace pav::channels {

void CoreInvitationCarrier::sendChannelInvitation(data::Uri const& invitee, std::string const& externalChannelId,
                                                  boost::optional<std::string> const& caption, bool singleInvitee) {
    m_conversations.sendChannelInvitation(invitee, externalChannelId, caption, singleInvitee);
}

bool CoreInvitationCarrier::sendChannelInvitationAccepted(std::uint32_t invitationId,
                                                          orv::orv_im::Address const& inviter) {
    return m_link.sendChannelInvitationAccepted(invitationId, inviter);
}

void CoreInvitationCarrier::processCollateralChanges(data::Conversation const& conversation,
                                                     data::TextMessage const& message) {
    // The manager marks the conversation's counts changed on its own copy.
    data::Conversation changed = conversation;
    m_conversations.processCollateralChanges(changed, message, true);
}

}  // namespace pav::channels
