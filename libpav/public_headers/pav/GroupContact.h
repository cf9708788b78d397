// A member of a group as the groups service lists it ("groupContact"), implicitly shared.
#ifndef PAV_GROUPCONTACT_H
#define PAV_GROUPCONTACT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupContactFields : QSharedData {
    QString uri;
    QString pin;
    QString displayName;
    QString avatar;
    bool outOfCoverage = false;
    qint64 avatarTimestamp = 0;
};

class GroupContact : public detail::SharedRecord<GroupContactFields> {
public:
    using Fields = GroupContactFields;

    // The display name, or the PIN when it is empty.
    QString name() const { return m_d->displayName.isEmpty() ? m_d->pin : m_d->displayName; }

    const QString& uri() const { return m_d->uri; }
    const QString& pin() const { return m_d->pin; }
    const QString& displayName() const { return m_d->displayName; }
    const QString& avatar() const { return m_d->avatar; }
    bool outOfCoverage() const { return m_d->outOfCoverage; }
    qint64 avatarTimestamp() const { return m_d->avatarTimestamp; }
    // For the pages' placeholder entries.
    void setUri(const QString& uri) { m_d->uri = uri; }
    void setDisplayName(const QString& displayName) { m_d->displayName = displayName; }
    void setAvatar(const QString& avatar) { m_d->avatar = avatar; }

    // By the name shown, not the display name.
    bool operator==(const GroupContact& other) const;
    bool operator!=(const GroupContact& other) const { return !(*this == other); }
};

void fromJson(GroupContact& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupContact& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupContact& record) { return record.uri(); }

}  // namespace pav

#endif
