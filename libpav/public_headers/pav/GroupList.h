// A shared list of a group ("groupList"), implicitly shared.
#ifndef PAV_GROUPLIST_H
#define PAV_GROUPLIST_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupListFields : QSharedData {
    QString name;
    QString uri;
    int pending = 0;
    int assignedToMe = 0;
    bool isListUpdated = false;
    bool isListCommentsUpdated = false;
};

class GroupList : public detail::SharedRecord<GroupListFields> {
public:
    using Fields = GroupListFields;

    const QString& name() const { return m_d->name; }
    const QString& uri() const { return m_d->uri; }
    int pending() const { return m_d->pending; }
    int assignedToMe() const { return m_d->assignedToMe; }
    bool isListUpdated() const { return m_d->isListUpdated; }
    bool isListCommentsUpdated() const { return m_d->isListCommentsUpdated; }

    bool operator==(const GroupList& other) const;
    bool operator!=(const GroupList& other) const { return !(*this == other); }
};

void fromJson(GroupList& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupList& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupList& record) { return record.uri(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupList)

#endif
