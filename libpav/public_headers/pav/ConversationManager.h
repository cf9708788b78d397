// The UI's chats with the messaging core: the core's "conversation" list, the chats this UI started
// and the core has not listed yet, one message list per conversation over one shared message store,
// conference invitations and call events while someone holds them, the unsent text of every chat
// (a text the core could not keep comes back to it), who is typing, and every chat request on the
// core's pipe. UI thread only.
#ifndef PAV_CONVERSATIONMANAGER_H
#define PAV_CONVERSATIONMANAGER_H

#include "iface/ComputedObservableValue.h"
#include "iface/LazyInstance.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/WeakReferenceCache.h"
#include "iface/WritableMap.h"
#include "pav/CallEvent.h"
#include "pav/ConferenceInvitation.h"
#include "pav/Conversation.h"
#include "pav/ConversationState.h"
#include "pav/LatencyDetector.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"
#include "pav/Message.h"
#include "pav/MessageId.h"
#include "pav/Requests.h"
#include "pav/TypeNotificationHandler.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace pav {

class ConversationManager {
public:
    using ConversationList = LiveList<Conversation, QString>;
    using Conversations = iface::ObservableList<Conversation, iface::ObservableListImpl<Conversation>>;
    using Messages = iface::ObservableList<Message, iface::ObservableListImpl<Message>>;
    using MessageStore = LiveMap<MessageId, Message>;
    using InvitationList = LiveList<ConferenceInvitation, QString>;
    using CallEventList = LiveList<CallEvent, QString>;
    using States = iface::ObservableMap<QString, ConversationState, iface::WritableMap<QString, ConversationState>>;
    using TypingUsers = TypeNotificationHandler::TypingUsers;
    // The message numbers [first, end) of a conversation.
    using Range = QPair<qint64, qint64>;

    // The most keys one request of the message store carries, normally and while a chat is read whole.
    static constexpr int messageBatch = 50;
    static constexpr int bulkMessageBatch = 500;

    explicit ConversationManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    virtual ~ConversationManager();
    ConversationManager(const ConversationManager&) = delete;
    ConversationManager& operator=(const ConversationManager&) = delete;

    // Lookups; a key nobody has gives an empty record.
    Conversations conversations() const;
    // True while the whole list is being asked for.
    bool conversationsLoading() const;
    // The chat started under the key (a contact's URI, or "conference;" and the invitees), else the
    // listed conversation of that URI.
    Conversation conversation(const QString& key) const;
    // 2 while the list loads; then 0 when the URI is listed, 1 when not (or empty).
    int conversationPresence(const QString& conversationUri) const;
    bool isPendingConversation(const QString& conversationUri) const;
    iface::ComputedObservableValue<QString>::Handle conversationUriWithContact(const QString& contactUri);
    // The first listed chat (not a conference) that has the contact among its participants; else empty.
    QString oneToOneConversationUri(const QString& contactUri) const;
    // The listed or started one-to-one chat with the contact; else a chat started now.
    Conversation conversationWithContact(const QString& contactUri);
    Conversation channelConversationWithContact(const QString& contactUri);
    // The channel chats of the channel that the user owns, in list order.
    Conversations ownedChannelConversations(const QString& channelUri) const;
    static bool isOwnedChannelConversation(const QString& channelUri, const Conversation& conversation);
    // One list per conversation while anyone holds it; an empty URI gives a new empty list.
    Messages messages(const QString& conversationUri);
    TypingUsers typingUsers(const QString& conversationUri) const;
    InvitationList::Handle conferenceInvitations();
    ConferenceInvitation conferenceInvitation(const QString& id);
    CallEventList::Handle callEvents();
    CallEvent callEvent(const QString& id);
    States conversationStates() const { return m_conversationStates; }
    ConversationState conversationState(const QString& conversationUri) const;

    // Observers hear of a change only.
    void setConversationState(const QString& conversationUri, const ConversationState& state);
    // The core's "textMessageError": the text is given back to the chat, after the texts given back
    // before it and before its draft, with why, for the chat's page to tell (a Ping's, which has no
    // text).
    void textNotSent(const QString& conversationUri, const QString& text, const QString& error, bool ping = false);
    // The core's "textMessageCut": only the text's first `kept` characters went; the rest is given
    // back to the chat as a refused text's words are, for its page to tell ("Cut").
    void textCut(const QString& conversationUri, const QString& rest, int kept);
    // Bracket a read of a whole chat: meanwhile the message store asks for up to 500 messages at once.
    void beginBulkMessageLoad();
    void endBulkMessageLoad();

    // A new chat, pending until the core lists a conversation of its URI.
    Conversation startChat(const QString& contactUri);
    Conversation startChannelChat(const QString& contactUri);
    Conversation startConference(const QStringList& invitees);
    // A new conversation URI that no listed or pending chat uses.
    QString newConversationUri() const;

    // What the core did with a broadcast: the contacts it went to and, when its store's bound cut
    // the text, the part that did not go and how many characters did (rest empty, kept 0: whole).
    struct BroadcastAnswer {
        int recipients = 0;
        QString rest;
        int kept = 0;
    };
    using BroadcastAnswered = std::function<void(const BroadcastAnswer&)>;

    // Requests to the core; the lists change with its answers. A broadcast given `answered` carries
    // a cookie, and the core's "broadcastSent" of it reaches `answered` once.
    void sendTextMessage(const QStringList& to, const QString& text, bool broadcast, BroadcastAnswered answered = {});
    void sendPing(const QStringList& to);
    void resendTextMessage(const QString& conversationUri, const QString& id);
    void sendTypingNotification(const QString& conversationUri, bool typing);
    void inviteToConference(const QString& conversationUri, const QStringList& invitees);
    // The request id must be a decimal number the core can take; any other is logged and not sent.
    void respondToConferenceInvitation(const QString& requestId, bool accept);
    // An empty list clears every chat's history.
    void clearMessageHistory(const QStringList& conversationUris);
    // Marks the chat read up to its last message, once per new mark; false while the list loads.
    bool markRead(const QString& conversationUri);
    void setSubject(const QString& conversationUri, const QString& subject);
    // done runs once the core has removed the conversation (its list no longer holds it; at once for
    // one it never listed), and not at all when the core answers that it could not.
    void removeConversation(const QString& conversationUri, std::function<void()> done = {});

    // The message list's parts.
    Messages createMessageList(const QString& conversationUri);
    Range messageIdRange(const QString& conversationUri) const;
    static MessageId messageIdFor(const QString& conversationId, qint64 number);
    // [lastMessage + 1 - numMessages, lastMessage + 1), never of negative size nor above the most
    // elements a list holds.
    static Range messageRange(qint64 numMessages, qint64 lastMessage);

    // The one message store, for what reads messages by key.
    MessageStore::Handle messageStore() const { return m_messages; }
    TypeNotificationHandler& typeNotificationHandler() const { return *m_typeNotificationHandler; }

    // What follows the conversation list: an added conversation ends its pending chat, a change
    // ends the text message's watch, a removal drops the states of conversations no longer listed.
    void conversationAdded(int index);
    void conversationUpdated(int index);
    void conversationRemoved(int index);
    void conversationsChanged(const iface::ObservableListBase::Mapper& mapper);

private:
    using MessageListImpl = iface::ObservableListImpl<Message>;

    // A one-to-one or channel chat with the contact, started with that request.
    Conversation prv_startWith(const QString& contactUri, const QSharedPointer<JsonWriter>& message, bool channel);
    Conversation prv_withContact(const QString& contactUri, bool channel);

    LatencyDetector m_textMessageLatency;
    QSharedPointer<ListApiMultiplexer> m_listMultiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    // Subscribes to the core's answers on the pipe for the manager.
    QObject m_pipeReceiver;
    ConversationList::Handle m_conversations;
    QMap<QString, Conversation> m_pendingConversations;
    iface::LazyInstance<InvitationList> m_conferenceInvitations;
    iface::LazyInstance<CallEventList> m_callEvents;
    MessageStore::Handle m_messages;
    std::unique_ptr<TypeNotificationHandler> m_typeNotificationHandler;
    iface::WeakReferenceCache<QString, MessageListImpl> m_messageLists;
    States m_conversationStates;
    std::unique_ptr<iface::ObservableListImplFunctorAdapter> m_conversationListAdapter;
    MessageId m_lastMarkedRead;
    quint32 m_bulkLoadDepth = 0;
    // What waits for the core's removal of a conversation, by its URI.
    QMap<QString, std::function<void()>> m_removals;
    // What waits for the core's answer to a broadcast, by its cookie.
    QMap<QString, BroadcastAnswered> m_broadcasts;
    int m_nextBroadcast = 0;
    void prv_settleRemovals();
};

}  // namespace pav

#endif
