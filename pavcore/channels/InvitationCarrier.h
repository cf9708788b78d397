// What the channel invitations need of the messaging core: the chat side of an invitation. The
// core's conversation manager and server link stand behind it; tests fake it.
#ifndef PAV_CHANNELS_INVITATIONCARRIER_H
#define PAV_CHANNELS_INVITATIONCARRIER_H

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace orv::orv_im {
class Address;
}
namespace pav::data {
class Conversation;
class TextMessage;
class Uri;
}  // namespace pav::data

namespace pav::channels {

class InvitationCarrier {
public:
    // Creates, stores and sends one outgoing invitation; failures are the carrier's to log.
    virtual void sendChannelInvitation(data::Uri const& invitee, std::string const& externalChannelId,
                                       boost::optional<std::string> const& caption, bool singleInvitee) = 0;
    // Queues the acceptance acknowledgement to the inviter; false when it can't be queued.
    virtual bool sendChannelInvitationAccepted(std::uint32_t invitationId, orv::orv_im::Address const& inviter) = 0;
    // Tells the UI about a changed conversation and message.
    virtual void processCollateralChanges(data::Conversation const& conversation, data::TextMessage const& message) = 0;

protected:
    InvitationCarrier() = default;
    ~InvitationCarrier() = default;
};

}  // namespace pav::channels

#endif
