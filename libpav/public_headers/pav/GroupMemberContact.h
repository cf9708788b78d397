// A group member paired with its group contact, implicitly shared; equal when both parts are.
#ifndef PAV_GROUPMEMBERCONTACT_H
#define PAV_GROUPMEMBERCONTACT_H

#include "pav/GroupContact.h"
#include "pav/GroupMember.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedDataPointer>

namespace pav {

class GroupMemberContact {
public:
    GroupMemberContact();
    GroupMemberContact(const GroupMember& member, const GroupContact& contact);

    const GroupMember& member() const { return m_d->member; }
    const GroupContact& contact() const { return m_d->contact; }

    bool operator==(const GroupMemberContact& other) const;
    bool operator!=(const GroupMemberContact& other) const { return !(*this == other); }

private:
    struct Data : QSharedData {
        GroupMember member;
        GroupContact contact;
    };
    QSharedDataPointer<Data> m_d;
};

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupMemberContact)

#endif
