#include "pavui/groups/GroupChatRows.h"

#include "iface/MapUtil.h"
#include "iface/SortedList.h"
#include "iface/TableDataProvider.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/TimestampManager.h"

#include <QtCore/QMap>

#include <limits>

namespace pavui {

namespace {

// formatRelativeTime's kind for chat rows.
const int st_timeFormat = 4;

using Chat = pav::GroupConversation;
using Column = iface::ObservableMap<Chat, QVariant>;

Column column(boost::function<QVariant(const Chat&)> value) { return iface::MapUtil::bindMap<Chat, QVariant>(value); }

bool isIntegerVariant(const QVariant& value) {
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// A row's time for the order; a row without one (0) sorts after every other.
qint64 sortTime(const QVariantMap& row) {
    const qint64 time = row.value(QStringLiteral("timestampAsLong")).toLongLong();
    return time == 0 ? std::numeric_limits<qint64>::min() : time;
}

}  // namespace

// Each chat's message list, held for as long as the rows are, so that it is asked for once.
struct GroupChatRows::MessageLists {
    explicit MessageLists(QSharedPointer<pav::GroupConversationManager> chats) : chats(std::move(chats)) {}

    // Tracked: the chat's last message, a default message while there is none.
    pav::Message last(const QString& chatUri) {
        if (chatUri.isEmpty()) return pav::Message();
        auto it = lists.find(chatUri);
        if (it == lists.end()) it = lists.insert(chatUri, chats->messages(chatUri));
        const iface::ObservableList<pav::Message> messages(it.value().data());
        const int size = messages.size();
        return size > 0 ? messages.at(size - 1) : pav::Message();
    }

    QSharedPointer<pav::GroupConversationManager> chats;
    QMap<QString, pav::GroupConversationManager::MessageList::Handle> lists;
};

GroupChatRows::GroupChatRows(QSharedPointer<pav::GroupManager> groupManager,
                             QSharedPointer<TimestampManager> timestamps, const QString& groupUri, bool withRights)
    : m_messages(new MessageLists(groupManager->groupConversationManager())) {
    m_chats = m_messages->chats->conversationsForGroup(groupUri);
    const auto table = iface::TableDataProvider<Chat>::create(m_chats);
    const QSharedPointer<MessageLists> messages = m_messages;
    table->addColumn(QStringLiteral("name"), column([](const Chat& chat) { return QVariant(chat.name()); }));
    table->addColumn(QStringLiteral("isGeneral"),
                     column([](const Chat& chat) { return QVariant(chat.generalDiscussion()); }));
    table->addColumn(QStringLiteral("lastMessage"), column([messages](const Chat& chat) {
                         return QVariant(lastMessageText(messages->last(chat.uri())));
                     }));
    table->addColumn(QStringLiteral("timestampAsLong"),
                     column([messages](const Chat& chat) { return QVariant(messages->last(chat.uri()).timestamp()); }));
    table->addColumn(QStringLiteral("timestamp"), column([messages, timestamps](const Chat& chat) {
                         const qint64 time = messages->last(chat.uri()).timestamp();
                         if (time == 0 || !timestamps) return QVariant(QString());
                         return QVariant(timestamps->formatRelativeTime(time, st_timeFormat));
                     }));
    table->addColumn(QStringLiteral("showSplat"), column([](const Chat& chat) { return QVariant(chat.isUpdated()); }));
    table->addColumn(QStringLiteral("groupConversationUri"),
                     column([](const Chat& chat) { return QVariant(chat.uri()); }));
    if (withRights) {
        table->addColumn(QStringLiteral("canDelete"),
                         column([](const Chat& chat) { return QVariant(chat.canDelete()); }));
        const QWeakPointer<pav::GroupManager> groups = groupManager;
        table->addColumn(QStringLiteral("isAdmin"), column([groups](const Chat& chat) {
                             const QSharedPointer<pav::GroupManager> manager = groups.toStrongRef();
                             return QVariant(manager && manager->isAdmin(chat.groupUri()));
                         }));
    }
    m_table = Rows(table.data());
    m_rows = iface::sort(m_table, &GroupChatRows::newestFirst);
}

GroupChatRows::~GroupChatRows() = default;

bool GroupChatRows::newestFirst(const QVariantMap& a, const QVariantMap& b) { return sortTime(b) < sortTime(a); }

QString GroupChatRows::lastMessageText(const pav::Message& message) {
    switch (message.type()) {
    case pav::MessageType::Text:
    case pav::MessageType::Broadcast:
    case pav::MessageType::TpaJoinInvitation: return message.text();
    default: return QString();
    }
}

bool GroupChatRows::rowAt(const QVariantList& indexPath, QVariantMap* row) const {
    if (indexPath.isEmpty() || !isIntegerVariant(indexPath.first())) {
        PAV_LOG(pav::LogFilter::Warning) << "Ignoring chat row path " << indexPath;
        return false;
    }
    const qlonglong index = indexPath.first().toLongLong();
    if (index < 0 || index >= m_rows->size()) {
        PAV_LOG(pav::LogFilter::Warning) << "Ignoring chat row " << index << " of " << m_rows->size();
        return false;
    }
    *row = m_rows->at(int(index));
    return true;
}

}  // namespace pavui
