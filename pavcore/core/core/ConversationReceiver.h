// The chat component as the server link sees it: the delivery reports of the ORV_IM socket and
// the received text, receipt and conference messages (ConversationManager is the real one).
#ifndef PAV_CORE_CONVERSATIONRECEIVER_H
#define PAV_CORE_CONVERSATIONRECEIVER_H

#include "protocol/qmt/RateLimiter.h"

#include <string>

namespace orv::orv_im {
class Address;
class ChannelAddress;
class ConfAck;
class ConfAllowInvite;
class ConfAllowInviteResponse;
class ConfInvite;
class ConfJoin;
class ConfLeave;
class NotificationDataBlob;
class ReadReceipt;
class TextMessage;
}  // namespace orv::orv_im

namespace orv::qmt {
struct DeliveryInfo;
}
namespace pav::data {
class Conversation;
class TextMessage;
}  // namespace pav::data

namespace pav::core {

class QmtVazozizur;

// No virtual destructor: objects are never destroyed through it.
class ConversationReceiver {
public:
    ConversationReceiver(ConversationReceiver const&) = delete;
    ConversationReceiver& operator=(ConversationReceiver const&) = delete;

    virtual void receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) = 0;
    // The ORV_IM socket opened again: no delivery report comes for what it had sent before.
    virtual void resendUnreported() = 0;
    // A channel's message to a list of users; acknowledged, nothing done with it.
    virtual void receiveTextMessageFromChannel(orv::orv_im::TextMessage const& message,
                                               orv::orv_im::ChannelAddress const& source) = 0;
    // A user's message to a channel.
    virtual void receiveChannelTextMessage(orv::orv_im::TextMessage const& message, orv::orv_im::Address const& source,
                                           orv::orv_im::ChannelAddress const& destination) = 0;
    virtual void receiveReadReceipt(orv::orv_im::ReadReceipt const& message, std::string const& pin) = 0;
    virtual void receiveConfInvite(orv::orv_im::ConfInvite const& message, std::string const& pin) = 0;
    virtual void receiveConfAck(orv::orv_im::ConfAck const& message, std::string const& pin) = 0;
    virtual void receiveConfJoin(orv::orv_im::ConfJoin const& message, std::string const& pin) = 0;
    virtual void receiveConfLeave(orv::orv_im::ConfLeave const& message, std::string const& pin) = 0;
    virtual void receiveConfAllowInvite(orv::orv_im::ConfAllowInvite const& message, std::string const& pin) = 0;
    virtual void receiveConfAllowInviteResponse(orv::orv_im::ConfAllowInviteResponse const& message,
                                                std::string const& pin) = 0;
    // A peer's NotifTyping or NotifNotTyping.
    virtual void receiveTypingNotification(orv::orv_im::NotificationDataBlob const& message,
                                           std::string const& pin) = 0;
    // Chat messages the server link stores itself (locations, re-invitation requests): announced
    // with their conversation after the commit, and their sends' dequeue.
    virtual void announceStored(data::Conversation& conversation, data::TextMessage const& message) = 0;
    virtual void storedMessageDequeued(long long id, orv::qmt::RateLimiter::DequeueReason::type reason) = 0;

protected:
    ConversationReceiver() = default;
    ~ConversationReceiver() = default;

private:
    friend class QmtVazozizur;
    // A device-to-device text; may refuse it with QmtVazozizur::not_delivered.
    virtual void prv_receiveTextMessage(orv::orv_im::TextMessage const& message, std::string const& pin) = 0;
};

}  // namespace pav::core

#endif
