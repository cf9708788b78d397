// How the restore of one group stands ("groupRestoreStatus"), implicitly shared.
#ifndef PAV_GROUPRESTORESTATUS_H
#define PAV_GROUPRESTORESTATUS_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupRestoreStatusFields : QSharedData {
    QString groupName;
    QString state;
    QString restoreStatusId;
};

class GroupRestoreStatus : public detail::SharedRecord<GroupRestoreStatusFields> {
public:
    using Fields = GroupRestoreStatusFields;

    const QString& groupName() const { return m_d->groupName; }
    const QString& state() const { return m_d->state; }
    const QString& restoreStatusId() const { return m_d->restoreStatusId; }

    bool operator==(const GroupRestoreStatus& other) const;
    bool operator!=(const GroupRestoreStatus& other) const { return !(*this == other); }
};

void fromJson(GroupRestoreStatus& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupRestoreStatus& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupRestoreStatus& record) { return record.restoreStatusId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupRestoreStatus)

#endif
