#include "pav/ConversationManager.h"
#include "pav/detail/subscribeTextRefusals.h"

#include "iface/FilteredList.h"
#include "iface/JsonReaderAttribute.h"
#include "iface/JsonReaderNode.h"
#include "iface/ObservableTracker.h"
#include "pav/CallEventJsonAdapter.h"
#include "pav/ConferenceInvitationJsonAdapter.h"
#include "pav/JsonHelpers.h"
#include "pav/Log.h"
#include "pav/MessageJsonAdapter.h"
#include "pav/RandomUtil.h"

namespace pav {

namespace {

// Draws of a new conversation URI before taking one that is in use (25^8 URIs: never in practice).
constexpr int st_uriDraws = 1000;

const QString st_conferencePrefix = QStringLiteral("conference;");

}  // namespace

ConversationManager::ConversationManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_textMessageLatency(QStringLiteral("textMessage")),
      m_listMultiplexer(std::move(multiplexer)),
      m_requests(m_listMultiplexer->pipe()->requests()),
      m_conversations(ConversationList::create(
          m_listMultiplexer, StructJsonAdapter<Conversation, QString>::create(QStringLiteral("conversationUri")),
          QStringLiteral("conversation"), QString(), true)),
      m_conferenceInvitations([this] {
          return InvitationList::create(m_listMultiplexer, InvitationList::Adapter(new ConferenceInvitationJsonAdapter),
                                        QStringLiteral("conferenceInvitation"), QString(), true);
      }),
      m_callEvents([this] {
          return CallEventList::create(m_listMultiplexer, CallEventList::Adapter(new CallEventJsonAdapter),
                                       QStringLiteral("callEvent"), QString(), true);
      }),
      m_messages(
          MessageStore::create(m_listMultiplexer, MessageJsonAdapter::create(), QStringLiteral("message"), QString())),
      m_typeNotificationHandler(new TypeNotificationHandler),
      m_messageLists([this](const QString& uri) {
          return QExplicitlySharedDataPointer<MessageListImpl>(createMessageList(uri).data());
      }),
      m_conversationStates(new iface::WritableMap<QString, ConversationState>) {
    m_messages->setBatchSize(messageBatch);
    TypeNotificationHandler* const handler = m_typeNotificationHandler.get();
    m_listMultiplexer->pipe()->subscribe(handler, QStringLiteral("typingNotification"),
                                         [handler](QObject* receiver, const iface::JsonReaderAttribute& payload) {
                                             handler->onTypingNotification(receiver, payload);
                                         });
    detail::subscribeTextRefusals(*m_listMultiplexer->pipe(), &m_pipeReceiver, QStringLiteral("textMessageError"),
                                  "conversationUri", "text",
                                  [this](const QString& uri, const QString& text, const QString& error, bool ping) {
                                      textNotSent(uri, text, error, ping);
                                  });
    m_listMultiplexer->pipe()->subscribe(&m_pipeReceiver, QStringLiteral("textMessageCut"),
                                         [this](QObject*, const iface::JsonReaderAttribute& payload) {
                                             const iface::JsonReaderNode answer = payload.toNode();
                                             QString uri, rest;
                                             int kept = 0;
                                             iface::JsonReaderAttribute(answer, "conversationUri").read(uri);
                                             iface::JsonReaderAttribute(answer, "text").read(rest);
                                             iface::JsonReaderAttribute(answer, "kept").read(kept);
                                             textCut(uri, rest, kept);
                                         });
    m_listMultiplexer->pipe()->subscribe(&m_pipeReceiver, QStringLiteral("broadcastSent"),
                                         [this](QObject*, const iface::JsonReaderAttribute& payload) {
                                             const iface::JsonReaderNode node = payload.toNode();
                                             QString cookie;
                                             BroadcastAnswer answer;
                                             iface::JsonReaderAttribute(node, "cookie").read(cookie);
                                             iface::JsonReaderAttribute(node, "recipients").read(answer.recipients);
                                             iface::JsonReaderAttribute(node, "text").read(answer.rest);
                                             iface::JsonReaderAttribute(node, "kept").read(answer.kept);
                                             const BroadcastAnswered answered = m_broadcasts.take(cookie);
                                             if (answered) answered(answer);
                                         });
    // A removal the core could not carry out keeps its chats, and its page tells nothing done.
    m_listMultiplexer->pipe()->subscribe(&m_pipeReceiver, QStringLiteral("requestError"),
                                         [this](QObject*, const iface::JsonReaderAttribute& payload) {
                                             const iface::JsonReaderNode answer = payload.toNode();
                                             QString request;
                                             iface::JsonReaderAttribute(answer, "request").read(request);
                                             if (request == QLatin1String("requestListRemove")) m_removals.clear();
                                         });
    m_conversationListAdapter.reset(new iface::ObservableListImplFunctorAdapter(
        m_conversations.data(), [this](int index) { conversationAdded(index); },
        [this](int index) { conversationUpdated(index); }, [this](int index) { conversationRemoved(index); },
        [this](const iface::ObservableListBase::Mapper& mapper) { conversationsChanged(mapper); }));
}

ConversationManager::~ConversationManager() {
    m_conversationListAdapter.reset();
    m_listMultiplexer->pipe()->unsubscribe(m_typeNotificationHandler.get());
    m_listMultiplexer->pipe()->unsubscribe(&m_pipeReceiver);
    m_typeNotificationHandler.reset();
}

ConversationManager::Conversations ConversationManager::conversations() const {
    return Conversations(m_conversations.data());
}

bool ConversationManager::conversationsLoading() const { return m_conversations->isLoading(); }

Conversation ConversationManager::conversation(const QString& key) const {
    const auto pending = m_pendingConversations.constFind(key);
    if (pending != m_pendingConversations.constEnd()) return pending.value();
    return m_conversations->valueForKey(key);
}

int ConversationManager::conversationPresence(const QString& conversationUri) const {
    if (m_conversations->isLoading()) return 2;
    if (conversationUri.isEmpty()) return 1;
    return m_conversations->indexOfKey(conversationUri) >= 0 ? 0 : 1;
}

bool ConversationManager::isPendingConversation(const QString& conversationUri) const {
    for (const Conversation& pending : m_pendingConversations)
        if (pending.conversationUri() == conversationUri) return true;
    return false;
}

iface::ComputedObservableValue<QString>::Handle ConversationManager::conversationUriWithContact(
    const QString& contactUri) {
    return iface::ComputedObservableValue<QString>::create(
        [this, contactUri] { return oneToOneConversationUri(contactUri); });
}

QString ConversationManager::oneToOneConversationUri(const QString& contactUri) const {
    iface::ObservableTracker::noteRead(m_conversations.data());
    for (int i = 0, n = m_conversations->size(); i < n; ++i) {
        const Conversation listed = m_conversations->at(i);
        if (!listed.isConference() && listed.participants().contains(contactUri)) return listed.conversationUri();
    }
    return QString();
}

Conversation ConversationManager::conversationWithContact(const QString& contactUri) {
    return prv_withContact(contactUri, false);
}

Conversation ConversationManager::channelConversationWithContact(const QString& contactUri) {
    return prv_withContact(contactUri, true);
}

Conversation ConversationManager::prv_withContact(const QString& contactUri, bool channel) {
    const QString uri = conversationUriWithContact(contactUri).get();
    if (!uri.isEmpty()) return m_conversations->valueForKey(uri);
    for (const Conversation& pending : m_pendingConversations)
        if (pending.firstParticipantOtherThan(QString()) == contactUri) return pending;
    return channel ? startChannelChat(contactUri) : startChat(contactUri);
}

ConversationManager::Conversations ConversationManager::ownedChannelConversations(const QString& channelUri) const {
    return iface::FilteredList<Conversation>::create(conversations(), [channelUri](const Conversation& conversation) {
        return isOwnedChannelConversation(channelUri, conversation);
    });
}

bool ConversationManager::isOwnedChannelConversation(const QString& channelUri, const Conversation& conversation) {
    return conversation.isChannel() && conversation.isChannelOwner() && conversation.channelUri() == channelUri;
}

ConversationManager::TypingUsers ConversationManager::typingUsers(const QString& conversationUri) const {
    // An evaluation that asks for the typing users also follows the conversation.
    conversation(conversationUri);
    return m_typeNotificationHandler->typingUsers(conversationUri);
}

ConversationManager::InvitationList::Handle ConversationManager::conferenceInvitations() {
    return m_conferenceInvitations.get();
}

ConferenceInvitation ConversationManager::conferenceInvitation(const QString& id) {
    return m_conferenceInvitations.lookup()->valueForKey(id);
}

ConversationManager::CallEventList::Handle ConversationManager::callEvents() { return m_callEvents.get(); }

CallEvent ConversationManager::callEvent(const QString& id) {
    if (id.isEmpty()) return CallEvent();
    return m_callEvents.lookup()->valueForKey(id);
}

ConversationState ConversationManager::conversationState(const QString& conversationUri) const {
    return m_conversationStates.get(conversationUri);
}

void ConversationManager::setConversationState(const QString& conversationUri, const ConversationState& state) {
    m_conversationStates->set(conversationUri, state);
}

void ConversationManager::textNotSent(const QString& conversationUri, const QString& text, const QString& error,
                                      bool ping) {
    m_textMessageLatency.stop();
    if (conversationUri.isEmpty()) return;
    PAV_LOG(3) << "textMessage not sent to " << conversationUri << ": " << error;
    ConversationState state = conversationState(conversationUri);
    if (!text.trimmed().isEmpty()) state.giveBack(text);
    // A text refused before it and not told yet is told as given back.
    state.setNotSentPing(ping && (state.notSent().isEmpty() || state.notSentPing()));
    state.setNotSent(error.isEmpty() ? QStringLiteral("StorageError") : error);
    setConversationState(conversationUri, state);
}

void ConversationManager::textCut(const QString& conversationUri, const QString& rest, int kept) {
    if (conversationUri.isEmpty() || rest.isEmpty()) return;
    PAV_LOG(3) << "textMessage to " << conversationUri << " went cut to its first " << kept << " characters";
    ConversationState state = conversationState(conversationUri);
    state.giveBack(rest);
    // A refusal not told yet is told first; the cut's words follow its.
    if (state.notSent().isEmpty()) {
        state.setNotSent(QStringLiteral("Cut"));
        state.setNotSentKept(kept);
        state.setNotSentPing(false);
    }
    setConversationState(conversationUri, state);
}

QString ConversationManager::newConversationUri() const {
    QString uri;
    for (int draw = 0; draw < st_uriDraws; ++draw) {
        uri = RandomUtil::newConversationUri();
        if (m_conversations->indexOfKey(uri) < 0 && !isPendingConversation(uri)) return uri;
    }
    PAV_LOG(2) << "newConversationUri: every draw was in use; taking " << uri;
    return uri;
}

Conversation ConversationManager::startChat(const QString& contactUri) {
    return prv_startWith(contactUri, Requests::make("startChat"), false);
}

Conversation ConversationManager::startChannelChat(const QString& contactUri) {
    return prv_startWith(contactUri, Requests::make("startChannelChat"), true);
}

Conversation ConversationManager::prv_startWith(const QString& contactUri, const QSharedPointer<JsonWriter>& message,
                                                bool channel) {
    const QString uri = newConversationUri();
    Conversation started(uri, QStringLiteral("Me"), QString(), false, QStringList{contactUri});
    if (channel) started.setIsChannel(true);
    message->addAttribute(QStringLiteral("conversationUri"), uri);
    message->addAttribute(QStringLiteral("invitee"), contactUri);
    // A text to the new chat may follow while it waits: the chat goes first, whatever happens.
    m_requests.sendKept(message);
    m_pendingConversations.insert(contactUri, started);
    return started;
}

Conversation ConversationManager::startConference(const QStringList& invitees) {
    const QString uri = newConversationUri();
    const Conversation started(uri, QStringLiteral("Me"), QString(), true, invitees);
    m_pendingConversations.insert(st_conferencePrefix + invitees.join(QLatin1Char(';')), started);
    const QSharedPointer<JsonWriter> message = Requests::make("startConference");
    message->addAttribute(QStringLiteral("conversationUri"), uri);
    writeJsonStringList(message, QStringLiteral("invitees"), invitees);
    m_requests.sendKept(message);
    return started;
}

void ConversationManager::conversationAdded(int index) {
    if (index < 0 || index >= m_conversations->size()) {
        PAV_LOG(1) << "conversationAdded called. Index " << index << " out of range";
        return;
    }
    const QString uri = m_conversations->at(index).conversationUri();
    for (auto it = m_pendingConversations.begin(); it != m_pendingConversations.end(); ++it)
        if (it->conversationUri() == uri) {
            m_pendingConversations.erase(it);
            break;
        }
    if (uri.isEmpty()) {
        PAV_LOG(1) << "conversationAdded called, given conversation with invalid ID";
    }
}

void ConversationManager::conversationUpdated(int) { m_textMessageLatency.stop(); }

void ConversationManager::conversationsChanged(const iface::ObservableListBase::Mapper&) {
    m_textMessageLatency.stop();
    prv_settleRemovals();
}

void ConversationManager::conversationRemoved(int) {
    for (const QString& uri : m_conversationStates->keys())
        if (m_conversations->indexOfKey(uri) < 0) m_conversationStates->remove(uri);
    prv_settleRemovals();
}

}  // namespace pav
