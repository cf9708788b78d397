// The chat component: one-to-one chats, conferences and channel chats, their text, ping and
// broadcast messages, delivery states, resending and typing. Every message lives in the store, and
// every change reaches the UI clients as list messages sent after the commit that made it; its only
// state of its own is the delivery reports the store could not take yet (see DeliveryBacklog).
#ifndef PAV_CORE_CONVERSATIONMANAGER_H
#define PAV_CORE_CONVERSATIONMANAGER_H

#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/DeliveryBacklog.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/detail/SlicedWork.h"
#include "pavcore/core/data/CallEvent.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "protocol/qmt/RateLimiter.h"
#include "runtime/algorithm/Liveness.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::json::parser {
class Array;
class Object;
}  // namespace orv::json::parser

namespace pav::core {

class FileTransferManager;

class ConversationManager : public ConversationReceiver {
public:
    using Participants = std::vector<std::unique_ptr<data::Participant>>;
    // The usage event of one sent message: (sender PIN, receiver PINs joined with ";", seconds since
    // the epoch). The root binds it to the metrics emitter; it never gets the message text.
    using MessageMetric = std::function<void(std::string const& sender, std::string const& receiver, int time)>;

    // Only stores its arguments; the server link may be built later, as long as it outlives the calls.
    ConversationManager(db::MasterDb& database, MessageMetric metric, QmtVazozizur& qmtVazozizur,
                        UiVazozizur& uiVazozizur, FileTransferManager& fileTransferManager, data::Profile& profile,
                        data::IdGenerator& idGenerator, bool resendOnRouteFailure);
    virtual ~ConversationManager() = default;

    // UI requests.
    void sendTextMessage(orv::json::parser::Object const& request, bool ping);
    void resendTextMessage(orv::json::parser::Object const& request);
    void startChat(orv::json::parser::Object const& request, data::Conversation::ChatType::type chatType);
    void sendTypingNotification(orv::json::parser::Object const& request);

    // The internal vazozizur's send to a contact; errors are logged.
    void sendInternalTextMessage(std::string const& pin, std::string const& text);
    // A stored outbound message of any conversation kind, with its usage event.
    void sendStoredMessage(data::Conversation& conversation, Participants const& participants,
                           data::TextMessage& message);

    // Delivery states. What the store can't take now is applied later (see DeliveryBacklog), on
    // the schedule's timer when one is set.
    // packetId, when known: the datagram's id, which must still be the message's (a rolled-back
    // message's row id may meanwhile be another's).
    void textMessageDequeued(long long id, orv::qmt::RateLimiter::DequeueReason::type reason,
                             boost::optional<std::uint32_t> packetId = boost::none);
    void receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) override;
    // And the slices of the resend in the background; without one, a resend goes whole at once.
    void setSchedule(DeliveryBacklog::Schedule schedule) {
        m_resendWork.setSchedule(schedule);
        m_backlog.setSchedule(std::move(schedule));
    }
    DeliveryBacklog& deliveryBacklog() { return m_backlog; }
    // Once at start-up: the messages the previous run did not see delivered. They go in the
    // background, in slices on the loop, so that the UI is served meanwhile; a text the UI sends
    // meanwhile goes after them.
    void resendPendingTextMessages();
    // The transport lost the delivery reports of what it had (its socket opened again): the
    // messages handed to it and not seen delivered go again, in order, as at start-up.
    void resendUnreportedTextMessages();
    // The messages the resend in the background has still to send.
    std::size_t resending() const { return m_resend.size(); }
    // At most this many messages, or this long, per slice of the resend.
    static constexpr std::size_t st_resendSlice = detail::SlicedWork::st_sliceItems;
    static constexpr long st_resendSliceMs = detail::SlicedWork::st_sliceMs;
    // The same, and the file chunks in flight.
    void resendUnreported() override;

    // The navigator's delete of a conversation by the messages application's reference.
    void removeConversationBySyncId(std::string const& syncId) const;

    // The one way a stored chat message is announced, with its side effects. Never inside a
    // transaction: the transfer clean-up refuses to run in one.
    void processCollateralChanges(data::Conversation& conversation, data::TextMessage const& message,
                                  bool withConversation);

    // Clearing history ("clearMessageHistory") and removing conversations (requestListRemove of
    // "conversation"): never inside a transaction, as the transfer clean-up refuses to run in one.
    void clearMessageHistory(orv::json::parser::Object const& request);
    virtual void removeConversations(orv::json::parser::Array const& elements) const;
    // The channel chat handler below logs and does nothing until it lands.
    void receiveTextMessageFromChannel(orv::orv_im::TextMessage const& message,
                                       orv::orv_im::ChannelAddress const& source) override;
    void receiveChannelTextMessage(orv::orv_im::TextMessage const& message, orv::orv_im::Address const& source,
                                   orv::orv_im::ChannelAddress const& destination) override;
    void receiveReadReceipt(orv::orv_im::ReadReceipt const& message, std::string const& pin) override;
    void receiveConfInvite(orv::orv_im::ConfInvite const& message, std::string const& pin) override;
    void receiveConfAck(orv::orv_im::ConfAck const& message, std::string const& pin) override;
    void receiveConfJoin(orv::orv_im::ConfJoin const& message, std::string const& pin) override;
    void receiveConfLeave(orv::orv_im::ConfLeave const& message, std::string const& pin) override;
    void receiveConfAllowInvite(orv::orv_im::ConfAllowInvite const& message, std::string const& pin) override;
    void receiveConfAllowInviteResponse(orv::orv_im::ConfAllowInviteResponse const& message,
                                        std::string const& pin) override;

    // Inbound texts, the conference protocol, call events and channel chats.
    using ParticipantMap = std::map<orv::pin::Pin, std::string>;
    void respondToConferenceInvitation(orv::json::parser::Object const& request);
    void addCallEvent(data::CallEvent::EventType::type eventType, data::CallEvent::CallType::type callType,
                      bool incoming, orv::pin::Pin const& pin, std::string const& message,
                      boost::optional<std::uint32_t> const& duration);
    void sendChannelInvitation(data::Uri const& contactUri, std::string const& externalChannelId,
                               boost::optional<std::string> const& caption, bool singleRecipient);
    // The source JID of what the local user sends as a channel's owner.
    void setChannelServiceJid(std::string jid) { m_channelServiceJid = std::move(jid); }
    static char const* const st_defaultChannelServiceJid;

    // Starting and extending conferences: "startConference" and "inviteToConference".
    void startConference(orv::json::parser::Object const& request);
    void inviteToConference(orv::json::parser::Object const& request);

    // Read states: the UI's "messageStatus" and a peer's typing notice.
    void setMessageStatus(orv::json::parser::Object const& request);
    void receiveTypingNotification(orv::orv_im::NotificationDataBlob const& message, std::string const& pin) override;
    // Messages the server link stored.
    void announceStored(data::Conversation& conversation, data::TextMessage const& message) override {
        processCollateralChanges(conversation, message, true);
    }
    void storedMessageDequeued(long long id, orv::qmt::RateLimiter::DequeueReason::type reason) override {
        textMessageDequeued(id, reason);
    }

private:
    friend class ConversationManagerTestPeer;
    void prv_announceChanges(data::Conversation& conversation, data::TextMessage::List const& messages, bool force);

    // "typingNotification" to every UI client.
    void prv_sendTypingToUi(data::Uri const& conversationUri, data::Uri const& userUri, bool typing) const;

    // "pin:name," per participant with a PIN, appended.
    static void prv_writeParticipantList(Participants const& participants, std::string& text);

    // "pin:name," entries into PIN -> sanitized name; false (the map then holds a part) when malformed.
    static bool prv_parseParticipants(std::string const& text, ParticipantMap& participants);

    // Sent to recipients; extra participants are listed but not sent to.
    void prv_sendConfInvite(data::Conversation const& conversation, Participants const& recipients,
                            Participants const* extra = nullptr);
    // A received text message in three steps: read what it carries, store it with the participants
    // it names, announce what changed.
    struct InboundText;
    void prv_receiveTextMessage(orv::orv_im::TextMessage const& message, std::string const& pin) override;
    InboundText prv_readTextMessage(orv::orv_im::TextMessage const& message, std::string const& pin);
    // False for a message stored before (nothing changes then).
    bool prv_storeTextMessage(orv::orv_im::TextMessage const& message, InboundText& text);
    void prv_storeSender(orv::orv_im::TextMessage const& message, InboundText& text);
    void prv_storeParticipants(InboundText& text);
    void prv_announceTextMessage(InboundText& text);
    // A received message for logs: its ids, never its text.
    static std::string prv_describe(orv::orv_im::TextMessage const& message);
    bool prv_sendTextMessage(data::Conversation const& conversation, Participants const& participants,
                             data::TextMessage& message, bool resend);

    void prv_sendText(orv::json::parser::Object const& request, bool ping);
    // "textMessageError" to every UI client: the text to the conversation was not kept.
    // The error: "StorageFull", "StorageError" or "NotFound" (no such conversation).
    void prv_refuseText(std::string const& to, std::string const& text, bool ping, char const* error) const;
    void prv_refuseIfLost(std::string const& to, std::string const& text, bool ping) const;
    // A stored outbound message that did not go out (or whose send was not recorded) goes again;
    // its new state reaches the UI.
    void prv_sendAgain(data::TextMessage& message);
    // Every outbound message not seen delivered goes again, in order (in the background); atStart:
    // those left Pending too.
    void prv_resendUndelivered(bool atStart);
    // A stored message that goes in the background: first, a text the UI sent while a resend
    // went, which goes as it would have then; else a message sent before, which goes again.
    struct Resend {
        boost::optional<std::int32_t> externalId;
        bool first = false;
    };
    void prv_queueResend(std::int64_t id, Resend resend);
    // The next message of the resend, in the slice's commit.
    void prv_resendNext();
    // A stored message of the backlog sent (again); false when the store failed (it is kept).
    bool prv_resendOne(DeliveryBacklog::Item const& item);
    // The message's send waits in the backlog, untried now: the store could not take it, or others
    // wait there before it. It goes once the store takes them (see DeliveryBacklog).
    void prv_keepForLater(std::int64_t id, Resend const& resend);
    // What the backlog let go, in the background: its sends go again, its reports and dequeues are
    // applied again; how many, or none when the store could not list the texts.
    boost::optional<std::size_t> prv_takeAgain(DeliveryBacklog::LetGo const& letGo);
    // Marks it to go again: a Sending or Sent text stays so (without its packet id), as its state
    // moves forward only; a Failed one starts again from Pending. False when the store refused for
    // good; a store that can't take it now throws.
    bool prv_markForResend(data::TextMessage& message);
    // The deferred first send of a text the UI sent while a resend went.
    void prv_sendDeferred(data::TextMessage& message);
    void prv_sendBroadcast(orv::json::parser::Object const& request);
    bool prv_sendToParticipants(data::Conversation const& conversation, Participants const& participants,
                                data::TextMessage& message, bool resend);
    bool prv_applySendResult(data::TextMessage& message, bool resend, QmtVazozizur::SendResult::type code,
                             std::uint32_t packetId);
    // Whether the text's datagram still waits in the transport's queue.
    bool prv_inQueue(data::TextMessage const& message) const;
    void prv_resendTextMessage(data::TextMessage& message);
    bool prv_applyDelivery(DeliveryBacklog::Item const& item);
    // Each tells the UI only of a state that changed.
    void prv_applyDequeue(DeliveryBacklog::Item const& item);
    void prv_applyReport(orv::qmt::DeliveryInfo const& info);
    // listChange "message" of the one message, when its conversation is visible.
    void prv_announceState(data::TextMessage const& message) const;
    void prv_sendConversation(data::Conversation const& conversation) const;
    QmtVazozizur::Dequeue prv_dequeueOf(std::int64_t id);
    void prv_sendReadReceipt(data::TextMessage const& message, std::uint64_t ordinal);

    db::MasterDb& m_database;
    MessageMetric m_metric;
    QmtVazozizur& m_qmtVazozizur;
    UiVazozizur& m_uiVazozizur;
    FileTransferManager& m_fileTransferManager;
    data::Profile& m_profile;
    data::IdGenerator& m_idGenerator;
    bool const m_resendOnRouteFailure;
    std::string m_channelServiceJid = st_defaultChannelServiceJid;
    DeliveryBacklog m_backlog;
    // What the resend in the background has still to send, by id: the order the messages were stored.
    std::map<std::int64_t, Resend> m_resend;
    // The texts whose datagram waits in the transport's queue, with its packet id: they keep their
    // state there, and a transport that lost its reports does not send them again (its queue kept
    // them). In memory: a start sends every text not seen delivered again.
    std::map<std::int64_t, std::uint32_t> m_inQueue;
    // The reports and dequeues the backlog let go, applied again before the resend's messages.
    std::deque<DeliveryBacklog::Item> m_applyAgain;
    std::size_t m_resent = 0;
    detail::SlicedWork m_resendWork;
    orv::algorithm::Liveness<ConversationManager> m_alive{this};
};

}  // namespace pav::core

#endif
