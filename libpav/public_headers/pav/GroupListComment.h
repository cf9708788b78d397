// A comment on a shared-list item ("groupListComment"), implicitly shared.
#ifndef PAV_GROUPLISTCOMMENT_H
#define PAV_GROUPLISTCOMMENT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupListCommentFields : QSharedData {
    QString timestamp;
    QString message;
    QString senderUri;
    QString messageId;
};

class GroupListComment : public detail::SharedRecord<GroupListCommentFields> {
public:
    using Fields = GroupListCommentFields;

    const QString& timestamp() const { return m_d->timestamp; }
    const QString& message() const { return m_d->message; }
    const QString& senderUri() const { return m_d->senderUri; }
    const QString& messageId() const { return m_d->messageId; }

    bool operator==(const GroupListComment& other) const;
    bool operator!=(const GroupListComment& other) const { return !(*this == other); }
};

void fromJson(GroupListComment& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupListComment& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupListComment& record) { return record.messageId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupListComment)

#endif
