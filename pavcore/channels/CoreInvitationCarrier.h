// The chat side of channel invitations as the service builds it: the messaging core's
// conversation manager stores and sends invitations, its server link sends acknowledgements.
#ifndef PAV_CHANNELS_COREINVITATIONCARRIER_H
#define PAV_CHANNELS_COREINVITATIONCARRIER_H

#include "pavcore/channels/InvitationCarrier.h"

namespace pav::core {
class ConversationManager;
class QmtVazozizur;
}  // namespace pav::core

namespace pav::channels {

class CoreInvitationCarrier final : public InvitationCarrier {
public:
    // Neither is owned; both must outlive the carrier.
    CoreInvitationCarrier(core::QmtVazozizur& link, core::ConversationManager& conversations)
        : m_link(link), m_conversations(conversations) {}
    ~CoreInvitationCarrier() = default;

    void sendChannelInvitation(data::Uri const& invitee, std::string const& externalChannelId,
                               boost::optional<std::string> const& caption, bool singleInvitee) override;
    bool sendChannelInvitationAccepted(std::uint32_t invitationId, orv::orv_im::Address const& inviter) override;
    void processCollateralChanges(data::Conversation const& conversation, data::TextMessage const& message) override;

private:
    core::QmtVazozizur& m_link;
    core::ConversationManager& m_conversations;
};

}  // namespace pav::channels

#endif
