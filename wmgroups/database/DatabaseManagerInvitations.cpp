#include "wmgroups/database/DatabaseManager.h"

#include "wmgroups/database/detail/guarded.h"

namespace tuq::database {

using namespace detail;

bool DatabaseManager::addGroupInvitation(data::GroupInvitationData const& invitation) {
    return guarded(2, "::addGroupInvitation error: ", false, [&] {
        m_invitations->addGroupInvitation(invitation);
        return true;
    });
}

bool DatabaseManager::updateGroupInvitation(data::GroupInvitationData const& invitation) {
    return guarded(2, "::updateGroupInvitation error: ", false, [&] {
        m_invitations->updateGroupInvitation(invitation);
        return true;
    });
}

bool DatabaseManager::updateGroupInvitationNumberOfTries(data::GroupInvitationData const& invitation) {
    return guarded(2, "::updateGroupInvitationNumberOfTries error: ", false, [&] {
        m_invitations->updateGroupInvitationNumberOfTries(invitation);
        return true;
    });
}

bool DatabaseManager::removeGroupInvitation(std::uint16_t invitationId) {
    return guarded(2, "::removeGroupInvitation error: ", false, [&] {
        m_invitations->deleteGroupInvitation(invitationId);
        return true;
    });
}

bool DatabaseManager::getReceivedGroupInvitations(InvitationDatabase::Invitations& out) {
    return guarded(2, "::getReceivedGroupInvitations error: ", false, [&] {
        m_invitations->getReceivedGroupInvitations(out);
        return true;
    });
}

bool DatabaseManager::getSentInvitationRecords(InvitationDatabase::Invitations& out,
                                               boost::optional<std::string> const& groupUri) {
    return guarded(2, "::getSentInvitationRecords error: ", false, [&] {
        m_invitations->getSentGroupInvitations(out, groupUri);
        return true;
    });
}

std::uint16_t DatabaseManager::generateInvitationId() {
    return guarded(2, "::generateInvitationId error: ", std::uint16_t(0),
                   [&] { return m_invitations->generateInvitationId(); });
}

InvitationDatabase::Invitation DatabaseManager::getGroupInvitationbyId(std::uint16_t invitationId) {
    return guarded(2, "::getGroupInvitationbyId error: ", InvitationDatabase::Invitation(),
                   [&] { return m_invitations->getGroupByInvitationId(invitationId); });
}

InvitationDatabase::Invitation DatabaseManager::getGroupSentInvitationbyId(std::uint16_t invitationId) {
    return guarded(2, "::getGroupSentInvitationbyId error: ", InvitationDatabase::Invitation(),
                   [&] { return m_invitations->getGroupByInvitationId(invitationId); });
}

InvitationDatabase::Invitation DatabaseManager::getGroupInvitationByGroupName(std::string const& groupName,
                                                                              bool restoreOnly) {
    return guarded(2, "::getGroupInvitationByGroupName error: ", InvitationDatabase::Invitation(),
                   [&] { return m_invitations->getGroupInvitationByGroupName(groupName, restoreOnly); });
}

InvitationDatabase::Invitation DatabaseManager::getGroupInvitationSentByParentId(std::uint16_t parentId,
                                                                                 std::string const& invitee) {
    return guarded(2, "::getGroupInvitationSentByParentId error: ", InvitationDatabase::Invitation(),
                   [&] { return m_invitations->getGroupInvitationSentByParentId(parentId, invitee); });
}

}  // namespace tuq::database
