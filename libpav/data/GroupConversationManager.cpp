#include "pav/GroupConversationManager.h"
#include "pav/detail/subscribeTextRefusals.h"

#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/JsonReaderAttribute.h"
#include "iface/JsonReaderNode.h"
#include "pav/GroupConversationJsonAdapter.h"
#include "pav/GroupJsonAdapter.h"
#include "pav/GroupMessageJsonAdapter.h"
#include "pav/Log.h"

#include <QtCore/QSet>

namespace pav {

namespace {

const QString st_conversationType = QStringLiteral("groupConversation");

}  // namespace

// One wait for a started chat, heard by whichever group's list the chat lands in.
struct GroupConversationManager::Listener {
    QString cookie;
    Started callback;
    QPointer<QObject> guard;
    bool guarded = false;
    bool done = false;
};

GroupConversationManager::GroupConversationManager(QSharedPointer<ListApiMultiplexer> multiplexer,
                                                   GroupList::Handle groups)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_messageLists([lists = m_multiplexer](const QString& uri) { return createMessageList(uri, lists); }),
      m_conversationStates(new iface::WritableMap<QString, ConversationState>),
      m_groups(groups ? groups
                      : GroupList::create(m_multiplexer, GroupList::Adapter(new GroupJsonAdapter),
                                          QStringLiteral("group"), QString(), true)),
      m_lists(new iface::WritableList<Conversations>),
      m_all(iface::ConcatenatedList<GroupConversation>::create(m_lists)) {
    const auto follow = [this](int) { prv_followGroups(); };
    m_groupWatch.reset(new iface::ObservableListImplFunctorAdapter(
        m_groups.data(), follow, follow, follow,
        [this](const iface::ObservableListBase::Mapper&) { prv_followGroups(); }));
    prv_followGroups();
    detail::subscribeTextRefusals(
        *m_multiplexer->pipe(), &m_pipeReceiver, QStringLiteral("groupMessageError"), "conversationMessagesUri",
        "message",
        [this](const QString& uri, const QString& text, const QString& error, bool) { textNotSent(uri, text, error); });
}

GroupConversationManager::~GroupConversationManager() {
    m_multiplexer->pipe()->unsubscribe(&m_pipeReceiver);
    m_groupWatch.reset();
    m_listeners.clear();
}

void GroupConversationManager::prv_followGroups() {
    QSet<QString> listed;
    for (int i = 0, n = m_groups->size(); i < n; ++i) {
        const QString uri = m_groups->at(i).uri();
        if (uri.isEmpty() || listed.contains(uri)) continue;
        listed.insert(uri);
        if (m_byGroup.contains(uri)) continue;
        const ConversationList::Handle list = ConversationList::create(
            m_multiplexer, ConversationList::Adapter(new GroupConversationJsonAdapter), st_conversationType, uri, true);
        for (const QSharedPointer<Listener>& listener : m_listeners) prv_listen(*list, listener);
        m_byGroup.insert(uri, list);
        m_lists->append(Conversations(list.data()));
    }
    for (auto it = m_byGroup.begin(); it != m_byGroup.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        const Conversations gone(it.value().data());
        for (int k = 0; k < m_lists->size(); ++k) {
            if (m_lists->at(k) != gone) continue;
            m_lists->removeAt(k);
            break;
        }
        it = m_byGroup.erase(it);
    }
}

void GroupConversationManager::prv_listen(ConversationList& list, const QSharedPointer<Listener>& listener) {
    const QWeakPointer<Listener> weak = listener;
    list.addCookieListener(
        listener->cookie,
        [this, weak](const QStringList& keys) {
            const QSharedPointer<Listener> heard = weak.toStrongRef();
            if (!heard || heard->done) return;
            heard->done = true;
            m_listeners.removeAll(heard);
            if (heard->guarded && !heard->guard) return;
            heard->callback(keys);
        },
        0);
}

void GroupConversationManager::onConversationStarted(const QString& cookie, const Started& callback, QObject* guard) {
    const QSharedPointer<Listener> listener(new Listener);
    listener->cookie = cookie;
    listener->callback = callback;
    listener->guard = guard;
    listener->guarded = guard != nullptr;
    m_listeners.append(listener);
    for (const ConversationList::Handle& list : m_byGroup) prv_listen(*list, listener);
}

void GroupConversationManager::sendMessage(const QString& conversationMessagesUri, const QString& text) {
    m_requests.sendKept("groupMessageSend", {{"conversationMessagesUri", conversationMessagesUri}, {"message", text}});
}

void GroupConversationManager::startTyping(const QString& conversationUri) {
    m_requests.send("groupConversationTypingStarted", {{"conversationUri", conversationUri}});
}

void GroupConversationManager::deleteConversation(const QString& conversationUri) {
    m_requests.sendKept("groupConversationDelete", {{"conversationUri", conversationUri}});
}

void GroupConversationManager::clearConversation(const QString& conversationUri) {
    m_requests.sendKept("groupConversationClear", {{"conversationUri", conversationUri}});
}

void GroupConversationManager::clearSplat(const QString& conversationUri) {
    m_requests.sendOwn("groupClearSplatConversation", {{"conversationUri", conversationUri}});
}

void GroupConversationManager::editConversationOptions(const QString& conversationUri, const QString& keepMessagesFor) {
    m_requests.sendKept("groupConversationOptionsEdit",
                        {{"conversationUri", conversationUri}, {"keepMessagesFor", keepMessagesFor}});
}

void GroupConversationManager::startConversation(const QString& groupUri, const QString& name, const QString& cookie) {
    m_requests.sendKept("groupConversationStart", {{"groupUri", groupUri}, {"name", name}, {"cookie", cookie}});
}

void GroupConversationManager::requestMessages(const QString& conversationMessagesUri) {
    m_requests.sendOwn("requestListAll", {{"type", QStringLiteral("groupMessage")}, {"id", conversationMessagesUri}});
}

GroupConversationManager::Conversations GroupConversationManager::conversationsForGroup(const QString& groupUri) const {
    return iface::filter(m_all, [groupUri](const GroupConversation& chat) { return chat.groupUri() == groupUri; });
}

GroupConversation GroupConversationManager::conversation(const QString& uri) const {
    for (const ConversationList::Handle& list : m_byGroup) {
        const int index = list->indexOfKey(uri);
        if (index >= 0) return list->at(index);
    }
    return GroupConversation();
}

bool GroupConversationManager::conversationsLoading() const {
    if (m_groups->isLoading()) return true;
    for (const ConversationList::Handle& list : m_byGroup)
        if (list->isLoading()) return true;
    return false;
}

GroupConversationManager::ConversationExistence GroupConversationManager::conversationExistence(
    const QString& uri) const {
    if (conversationsLoading()) return NotLoaded;
    for (const ConversationList::Handle& list : m_byGroup)
        if (list->indexOfKey(uri) >= 0) return Exists;
    return DoesNotExist;
}

GroupConversationManager::MessageList::Handle GroupConversationManager::createMessageList(
    const QString& conversationMessagesUri, const QSharedPointer<ListApiMultiplexer>& multiplexer) {
    return MessageList::create(multiplexer, MessageList::Adapter(new GroupMessageJsonAdapter),
                               QStringLiteral("groupMessage"), conversationMessagesUri, true);
}

GroupConversationManager::MessageList::Handle GroupConversationManager::messages(
    const QString& conversationMessagesUri) {
    return m_messageLists.get(conversationMessagesUri);
}

bool GroupConversationManager::messagesLoading(const QString& conversationMessagesUri) {
    return messages(conversationMessagesUri)->isLoading();
}

ConversationState GroupConversationManager::conversationState(const QString& uri) const {
    return m_conversationStates.get(uri);
}

void GroupConversationManager::setConversationState(const QString& uri, const ConversationState& state) {
    m_conversationStates->set(uri, state);
}

void GroupConversationManager::textNotSent(const QString& uri, const QString& text, const QString& error) {
    if (uri.isEmpty()) return;
    PAV_LOG(3) << "groupMessage not sent to " << uri << ": " << error;
    ConversationState state = conversationState(uri);
    const QString typed = state.unsentText();
    if (!text.trimmed().isEmpty()) state.setUnsentText(typed.isEmpty() ? text : text + QLatin1Char('\n') + typed);
    state.setNotSent(error.isEmpty() ? QStringLiteral("StorageError") : error);
    setConversationState(uri, state);
}

bool GroupConversationManager::clearSplatIfUpdated(const QString& uri) {
    if (messagesLoading(uri)) return false;
    if (conversation(uri).isUpdated()) clearSplat(uri);
    return true;
}

QString GroupConversationManager::groupUriFromConversationUri(const QString& conversationUri) {
    const int dash = conversationUri.indexOf(QLatin1Char('-'));
    QString kept = dash < 0 ? conversationUri : conversationUri.left(dash);
    return kept.replace(QStringLiteral("conversation"), QStringLiteral("group"), Qt::CaseSensitive);
}

}  // namespace pav
