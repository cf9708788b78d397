// The rows of one group's chats for list views, newest activity first: one QVariantMap per chat
// with "name", "isGeneral", "lastMessage", "timestampAsLong", "timestamp", "showSplat" and
// "groupConversationUri", and with the rights "canDelete" and "isAdmin" when asked. The rows follow
// the chats and each chat's message list, which is held while the rows live.
#ifndef PAVUI_GROUPCHATROWS_H
#define PAVUI_GROUPCHATROWS_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupConversationManager.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace pav {
class GroupManager;
}

namespace pavui {

class TimestampManager;

class GroupChatRows {
public:
    using Rows = iface::ObservableList<QVariantMap, iface::ObservableListImpl<QVariantMap>>;

    GroupChatRows(QSharedPointer<pav::GroupManager> groupManager, QSharedPointer<TimestampManager> timestamps,
                  const QString& groupUri, bool withRights);
    ~GroupChatRows();

    const Rows& rows() const { return m_rows; }
    // The row named by the first entry of a list view's index path; false, logged, for a path that
    // does not start with an integer or names no row.
    bool rowAt(const QVariantList& indexPath, QVariantMap* row) const;

    // True when b's "timestampAsLong" is smaller (64-bit); rows without messages (0) go last.
    static bool newestFirst(const QVariantMap& a, const QVariantMap& b);
    // The last message's text of the kinds a row shows, else empty.
    static QString lastMessageText(const pav::Message& message);

private:
    struct MessageLists;

    QSharedPointer<MessageLists> m_messages;
    pav::GroupConversationManager::Conversations m_chats;
    Rows m_table;
    Rows m_rows;
};

}  // namespace pavui

#endif
