#include "pav/GroupMemberContact.h"

namespace pav {

GroupMemberContact::GroupMemberContact() : m_d(new Data) {}

GroupMemberContact::GroupMemberContact(const GroupMember& member, const GroupContact& contact) : m_d(new Data) {
    m_d->member = member;
    m_d->contact = contact;
}

bool GroupMemberContact::operator==(const GroupMemberContact& other) const {
    return m_d == other.m_d || (m_d->contact == other.m_d->contact && m_d->member == other.m_d->member);
}

}  // namespace pav
