// A chat of a group ("groupConversation"), implicitly shared.
#ifndef PAV_GROUPCONVERSATION_H
#define PAV_GROUPCONVERSATION_H

#include "iface/JsonReaderAttribute.h"
#include "iface/iEqual.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav {

struct GroupConversationFields : QSharedData {
    QString uri;
    QString name;
    QString keepMessagesFor;
    bool generalDiscussion = false;
    bool isUpdated = false;
    bool canDelete = true;
    qint64 latestTimestamp = 0;
    QString latestMessage;
    qint64 numMessages = 0;
    QString groupUri;
    QStringList groupConversationStartedTyping;
};

class GroupConversation : public detail::SharedRecord<GroupConversationFields> {
public:
    using Fields = GroupConversationFields;

    const QString& uri() const { return m_d->uri; }
    const QString& name() const { return m_d->name; }
    const QString& keepMessagesFor() const { return m_d->keepMessagesFor; }
    bool generalDiscussion() const { return m_d->generalDiscussion; }
    bool isUpdated() const { return m_d->isUpdated; }
    bool canDelete() const { return m_d->canDelete; }
    qint64 latestTimestamp() const { return m_d->latestTimestamp; }
    const QString& latestMessage() const { return m_d->latestMessage; }
    qint64 numMessages() const { return m_d->numMessages; }
    const QString& groupUri() const { return m_d->groupUri; }
    const QStringList& groupConversationStartedTyping() const { return m_d->groupConversationStartedTyping; }

    bool operator==(const GroupConversation& other) const;
    bool operator!=(const GroupConversation& other) const { return !(*this == other); }
};

void fromJson(GroupConversation& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupConversation& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupConversation& record) { return record.uri(); }
// By the URI, so that equal group chats hash alike.
inline std::size_t hash_value(const GroupConversation& record) { return ::hash_value(record.uri()); }

}  // namespace pav

#endif
