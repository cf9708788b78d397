// The chats of the user's groups and their messages. The groups service lists the chats per group
// ("groupConversation" with the group URI as list id): one list per group of the group list, joined
// into the list of all chats as groups come and go. One message list per chat while someone holds
// it, the unsent text of every chat, and the chat requests. A text the service did not keep
// ("groupMessageError") comes back to its chat's unsent text with why, for its page to tell.
// UI thread only.
#ifndef PAV_GROUPCONVERSATIONMANAGER_H
#define PAV_GROUPCONVERSATIONMANAGER_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/WeakReferenceCache.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/ConversationState.h"
#include "pav/Group.h"
#include "pav/GroupConversation.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/Message.h"
#include "pav/Requests.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

#include <memory>

namespace pav {

class GroupConversationManager : public QObject {
    Q_OBJECT
public:
    enum ConversationExistence { Exists = 0, DoesNotExist = 1, NotLoaded = 2 };

    using GroupList = LiveList<Group, QString>;
    using ConversationList = LiveList<GroupConversation, QString>;
    using Conversations = iface::ObservableList<GroupConversation, iface::ObservableListImpl<GroupConversation>>;
    using MessageList = LiveList<Message, QString>;
    using States = iface::ObservableMap<QString, ConversationState, iface::WritableMap<QString, ConversationState>>;
    using Started = boost::function<void(QStringList)>;

    // Follows the group list given, or one of its own over the multiplexer.
    explicit GroupConversationManager(QSharedPointer<ListApiMultiplexer> multiplexer,
                                      GroupList::Handle groups = GroupList::Handle());
    ~GroupConversationManager() override;

    // Requests; the lists change with the service's answers.
    void sendMessage(const QString& conversationMessagesUri, const QString& text);
    void startTyping(const QString& conversationUri);
    void sendTypingStarted(const QString& conversationUri) { startTyping(conversationUri); }
    void deleteConversation(const QString& conversationUri);
    void clearConversation(const QString& conversationUri);
    void clearSplat(const QString& conversationUri);
    void editConversationOptions(const QString& conversationUri, const QString& keepMessagesFor);
    void startConversation(const QString& groupUri, const QString& name, const QString& cookie);
    void requestMessages(const QString& conversationMessagesUri);

    // The chats of every group, in group order.
    Conversations conversations() const { return m_all; }
    Conversations groupConversations() const { return conversations(); }
    // A new list of the chats whose groupUri is the given one, following the chats.
    Conversations conversationsForGroup(const QString& groupUri) const;
    // Tracked: a default record when no chat has the URI.
    GroupConversation conversation(const QString& uri) const;
    // Tracked: NotLoaded while the group list or a group's chats are being asked for.
    ConversationExistence conversationExistence(const QString& uri) const;
    // Tracked: true while the group list or a group's chats are being asked for.
    bool conversationsLoading() const;
    // The chat's message list while someone holds it; else a new one that asks for it.
    MessageList::Handle messages(const QString& conversationMessagesUri);
    bool messagesLoading(const QString& conversationMessagesUri);
    bool messagesPending(const QString& conversationMessagesUri) { return messagesLoading(conversationMessagesUri); }
    ConversationState conversationState(const QString& uri) const;
    void setConversationState(const QString& uri, const ConversationState& state);
    QString pendingText(const QString& uri) const { return conversationState(uri).unsentText(); }
    void setPendingText(const QString& uri, const QString& text) { setConversationState(uri, ConversationState(text)); }
    // A text the service did not keep: back before what the user typed since, with why
    // ("StorageFull", "StorageError", "NotFound"; an empty reason is a failing store).
    void textNotSent(const QString& uri, const QString& text, const QString& error);
    // Clears the chat's mark when set; false, sending nothing, while its messages load.
    bool clearSplatIfUpdated(const QString& uri);
    // Called once with the keys of the chat that the service adds for the cookie; a guard that
    // died before drops the call.
    void onConversationStarted(const QString& cookie, const Started& callback, QObject* guard = nullptr);
    void onConversationCreated(const QString& cookie, const Started& callback, QObject* guard = nullptr) {
        onConversationStarted(cookie, callback, guard);
    }

    // The part before the first "-", with "conversation" made "group".
    static QString groupUriFromConversationUri(const QString& conversationUri);
    static MessageList::Handle createMessageList(const QString& conversationMessagesUri,
                                                 const QSharedPointer<ListApiMultiplexer>& multiplexer);

private:
    using Lists = iface::ObservableList<Conversations, iface::WritableList<Conversations>>;
    struct Listener;

    // The groups' lists as the group list now stands: new groups get theirs, gone groups lose it.
    void prv_followGroups();
    void prv_listen(ConversationList& list, const QSharedPointer<Listener>& listener);

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::WeakReferenceCache<QString, MessageList> m_messageLists;
    States m_conversationStates;
    GroupList::Handle m_groups;
    // By group URI as listed.
    QMap<QString, ConversationList::Handle> m_byGroup;
    Lists m_lists;
    Conversations m_all;
    QList<QSharedPointer<Listener>> m_listeners;
    std::unique_ptr<iface::ObservableListImplFunctorAdapter> m_groupWatch;
    // Subscribes to the service's answers on the pipe.
    QObject m_pipeReceiver;
};

}  // namespace pav

#endif
