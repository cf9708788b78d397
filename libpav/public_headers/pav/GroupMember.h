// One entry of a group's member list ("groupMember"), implicitly shared. Equal by uri and
// administrator flag; noLongerMember is carried only.
#ifndef PAV_GROUPMEMBER_H
#define PAV_GROUPMEMBER_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <cstddef>

namespace pav {

struct GroupMemberFields : QSharedData {
    QString uri;
    bool isAdmin = false;
    bool noLongerMember = false;
};

class GroupMember : public detail::SharedRecord<GroupMemberFields> {
public:
    using Fields = GroupMemberFields;

    GroupMember() {}

    const QString& uri() const { return m_d->uri; }
    bool isAdmin() const { return m_d->isAdmin; }
    bool noLongerMember() const { return m_d->noLongerMember; }
    void setNoLongerMember(bool noLongerMember) { m_d->noLongerMember = noLongerMember; }

    bool operator==(const GroupMember& other) const;
    bool operator!=(const GroupMember& other) const { return !(*this == other); }
};

// The hash of the uri text.
std::size_t hash_value(const GroupMember& member);

// "uri" as text, "isAdmin" and "noLongerMember" as booleans, each when present with its type.
void fromJson(GroupMember& record, const iface::JsonReaderAttribute& element);
// "isAdmin" and "uri".
void toJson(const GroupMember& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupMember& record) { return record.uri(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupMember)

#endif
