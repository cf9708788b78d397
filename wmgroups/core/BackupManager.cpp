#include "wmgroups/core/BackupManager.h"

#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupUpdateAction.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/utils/TaskSchedule.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <sstream>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::BackupManager";
using State = data::GroupRestore;
using utils::escaped;

// Result codes of SharedGroupRecoveryResponse.
enum RecoveryResult : std::uint32_t {
    RecoveryOK = 1,
    FailedCandidatesOffline = 2,
    FailedNoCandidates = 3,
    FailedEmptyGroup = 4,
    FailedGeneric = 5,
    FailedCandidatesFailedToReinvite = 6,
};

std::string resultName(std::uint32_t code) {
    static char const* const names[] = {"RecoveryOK",         "FailedCandidatesOffline",
                                        "FailedNoCandidates", "FailedEmptyGroup",
                                        "FailedGeneric",      "FailedCandidatesFailedToReinvite"};
    if (code >= RecoveryOK && code <= FailedCandidatesFailedToReinvite) return names[code - 1];
    return "*unknown* [code=" + std::to_string(code) + "]";
}

}  // namespace

char const BackupManager::st_proceedTimerName[] = "Send groupRecoveryPeerHandshakeProceed";

BackupManager::BackupManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, Invitations invitations,
                             Schedule schedule)
    : m_core(core),
      m_profile(profile),
      m_invitations(std::move(invitations)),
      m_schedule(utils::scheduleOn(loop, std::move(schedule))) {}

BackupManager::~BackupManager() {
    for (auto const& timer : m_timers) timer->m_cancelled = true;
}

// ---- Keeping the server backup in step.

std::unique_ptr<orv::orv_im::SharedGroup> BackupManager::prv_makeSharedGroup(std::string const& serverGroupId,
                                                                             std::string const& name) const {
    if (serverGroupId.empty() || m_profile.m_registrationId <= 0) return nullptr;
    std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>> members;
    members.push_back(std::make_unique<orv::orv_im::SharedGroupMembership>(std::int64_t(m_profile.m_registrationId)));
    return std::make_unique<orv::orv_im::SharedGroup>(serverGroupId, std::move(members), name);
}

bool BackupManager::prv_sendUpdate(UpdateAction action, std::unique_ptr<orv::orv_im::SharedGroup> group) {
    try {
        return m_core.getMessageSender().sendSharedGroupUpdateRequest(
            std::uint64_t(m_profile.m_registrationId), m_profile.m_encryptedRegistrationKey, action, std::move(group));
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_sendUpdate: " << e.what();
        return false;
    }
}

bool BackupManager::updateGroupBackup(data::Group const& group, std::string const& name) {
    auto shared = prv_makeSharedGroup(group.getServerGroupId(), name);
    if (!shared) {
        ORV_LOG(2) << st_tag << "::updateGroupBackup: Failed to make group for GroupName=" << escaped(name);
        return false;
    }
    return prv_sendUpdate(GroupCreated, std::move(shared));
}

bool BackupManager::updateMembershipInBackup(data::Group const& group) {
    auto shared = prv_makeSharedGroup(group.getServerGroupId(), group.displayName);
    if (!shared) {
        ORV_LOG(2) << st_tag
                   << "::updateMembershipInBackup: Failed to make group for GroupName=" << escaped(group.uniqueName);
        return false;
    }
    return prv_sendUpdate(MembershipAdded, std::move(shared));
}

bool BackupManager::requestRemoveMemberFromGroupBackup(std::string const& groupName, std::string const& serverGroupId) {
    auto shared = prv_makeSharedGroup(serverGroupId, groupName);
    if (!shared) {
        ORV_LOG(2) << st_tag
                   << "::requestRemoveMemberFromGroupBackup: Failed to make group for GroupName=" << escaped(groupName);
        return false;
    }
    return prv_sendUpdate(MembershipRemoved, std::move(shared));
}

void BackupManager::handleSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const& response) {
    std::ostringstream action;
    action << orv::orv_im::SharedGroupUpdateAction::type(response.action());
    ORV_LOG(response.resultCode() == 0 ? 5 : 2)
        << st_tag << "::handleSharedGroupUpdateResponse:"
        << " Received SharedGroupUpdateResponse from server"
        << " Action=" << action.str() << " RequestId=" << response.requestId().value_or(0)
        << " Result=" << response.resultCode();
}

// ---- The restore rows and their UI list.

void BackupManager::prv_sendRestoreList(data::GroupRestore const& restore, int kind) {
    data::GroupRestore const* const begin = &restore;
    ResponseManager::ObjectEmitter<data::GroupRestore const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupRestore::listType, protocol::ListMessage::type(kind), source,
                                                "", boost::none, "");
}

void BackupManager::prv_updateGroupRestore(data::GroupRestore& restore, std::uint32_t previousState) {
    restore.previousState = previousState;
    ORV_LOG(5) << st_tag << "::prv_updateGroupRestore GroupName=" << escaped(restore.groupName)
               << ", ServerGroupId=" << restore.restoreStatusId
               << ", state=" << data::GroupRestore::stateName(restore.restoreState)
               << ", previousState=" << data::GroupRestore::stateName(previousState);
    prv_sendRestoreList(restore, protocol::ListMessage::listChange);
    m_core.getDatabaseManager().updateGroupRestore(restore.restoreStatusId, restore.restoreState, previousState);
}

void BackupManager::prv_setState(std::string const& serverGroupId, std::uint32_t state) {
    auto restore = m_core.getDatabaseManager().getGroupRestore(serverGroupId);
    if (!restore) {
        ORV_LOG(2) << st_tag << "::prv_updateGroupRestore failed to retrieve ServerGroupId=" << serverGroupId;
        return;
    }
    std::uint32_t const previous = restore->restoreState;
    restore->restoreState = state;
    prv_updateGroupRestore(*restore, previous);
}

bool BackupManager::getGroupRestores(std::vector<data::GroupRestore>& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    database.resetAllStalledRestores(st_stallInterval, State::RecoveryFailedSuggestManualRetry);
    return database.listRestorableGroups(out);
}

bool BackupManager::deleteGroupRestore(std::string const& restoreStatusId, bool removeFromBackup) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto restore = database.getGroupRestore(restoreStatusId);
    if (!restore) {
        ORV_LOG(5) << st_tag << "::deleteGroupRestore no GroupRestore with groupRestoreId=" << restoreStatusId;
        return true;
    }
    if (removeFromBackup) requestRemoveMemberFromGroupBackup(restore->groupName, restoreStatusId);
    ORV_LOG(5) << st_tag
               << "::deleteGroupRestore preparing to delete GroupRestore for GroupName=" << escaped(restore->groupName);
    data::GroupRestore removed;
    removed.restoreStatusId = restore->restoreStatusId;
    removed.groupName = restore->groupName;
    removed.restoreState = State::Error;
    prv_sendRestoreList(removed, protocol::ListMessage::listRemove);
    return database.deleteGroupRestore(restoreStatusId);
}

void BackupManager::invitationFailed(std::string const& groupName, std::int32_t rejectType) {
    ORV_LOG(3) << st_tag << "::invitationFailed (RECOVERY FAILED) invitation rejected GroupName=" << escaped(groupName)
               << " rejectType=" << rejectType;
    auto restore = m_core.getDatabaseManager().getGroupRestoreFromUniqueName(groupName);
    if (!restore) {
        ORV_LOG(2) << st_tag << "::invitationFailed null groupRestore, cannot update";
        return;
    }
    std::uint32_t const previous = restore->restoreState;
    restore->restoreState = State::RecoveryFailed;
    prv_updateGroupRestore(*restore, previous);
}

void BackupManager::groupJoined(data::Group const& group) {
    auto restore = m_core.getDatabaseManager().getGroupRestoreFromUniqueName(group.uniqueName);
    if (!restore) return;
    ORV_LOG(5) << st_tag << "::groupJoined (RECOVERY Step 9) rejoined GroupName=" << escaped(group.uniqueName);
    // The own membership goes back into the backup once the group's server id is known; when the
    // group's tables have not arrived yet the sync receiver asks for it with the "Server" record.
    if (!group.getServerGroupId().empty()) updateMembershipInBackup(group);
    deleteGroupRestore(restore->restoreStatusId, false);
}

void BackupManager::groupRestoreManualRetry(std::string const& serverGroupId) {
    auto restore = m_core.getDatabaseManager().getGroupRestore(serverGroupId);
    if (!restore) {
        ORV_LOG(2) << st_tag
                   << "::groupRestoreManualRetry failed to retrieve groupRestore using ServerGroupId=" << serverGroupId;
        return;
    }
    if (restore->restoreState != State::RecoveryFailedSuggestManualRetry) {
        ORV_LOG(3) << st_tag << "::groupRestoreManualRetry will not retry, incorrect groupRestore state="
                   << data::GroupRestore::stateName(restore->restoreState);
        return;
    }
    ORV_LOG(5) << st_tag << "::groupRestoreManualRetry creating SharedGroup for ServerGroupId=" << serverGroupId;
    auto shared = prv_makeSharedGroup(serverGroupId, restore->groupName);
    if (!shared) {
        ORV_LOG(2) << st_tag << "::groupRestoreManualRetry makeSharedGroup failed for ServerGroupId=" << serverGroupId
                   << ", GroupName=" << escaped(restore->groupName);
        return;
    }
    Groups groups;
    groups.push_back(std::move(shared));
    ORV_LOG(5) << st_tag
               << "::groupRestoreManualRetry sending SharedGroupRecoveryRequest for ServerGroupId=" << serverGroupId;
    bool sent = false;
    try {
        sent = m_core.getMessageSender().sendSharedGroupRecoveryRequest(
            std::uint64_t(m_profile.m_registrationId), m_profile.m_encryptedRegistrationKey, std::move(groups));
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << "::groupRestoreManualRetry: " << e.what();
    }
    if (!sent) {
        ORV_LOG(2) << st_tag << "::groupRestoreManualRetry failed to send SharedGroupRecoveryRequest for ServerGroupId="
                   << serverGroupId;
        return;
    }
    std::uint32_t const previous = restore->restoreState;
    restore->restoreState = State::SharedGroupRecoveryRequestSent;
    prv_updateGroupRestore(*restore, previous);
}

// ---- The recovery steps.

void BackupManager::startRecoveryStep1() {
    ORV_LOG(5) << st_tag << "::startRecoveryStep1 (RECOVERY Step 1)";
    try {
        m_core.getMessageSender().sendSharedGroupMembershipRequest(std::uint64_t(m_profile.m_registrationId),
                                                                   m_profile.m_encryptedRegistrationKey);
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << "::startRecoveryStep1: " << e.what();
    }
    m_core.getDatabaseManager().clearGroupRestoreTable();
}

void BackupManager::handleRecoveryStep3(std::int32_t resultCode, Groups const& groups) {
    char const step[] = "::handleRecoveryStep3 (RECOVERY Step 3) ";
    ORV_LOG(5) << st_tag << step << "Received SharedGroupMembershipResponse from server:"
               << " GroupCount=" << groups.size() << " ResultCode=" << resultCode;
    if (resultCode != 0) {
        ORV_LOG(2) << st_tag << step << "ResultCode bad. Aborting Restore procedure.";
        return;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    Groups remaining;
    std::vector<std::string> created;
    for (auto entry = groups.rbegin(); entry != groups.rend(); ++entry) {
        orv::orv_im::SharedGroup const& shared = **entry;
        std::string const name = database.generateUniqueDisplayName(shared.displayName().value_or(""));
        ORV_LOG(5) << st_tag << step << "Got Group: GroupName=" << escaped(name)
                   << ", ServerGroupId=" << shared.groupId();
        if (m_core.getGroupManager().getGroupByServerId(shared.groupId())) {
            ORV_LOG(5) << st_tag << step << " Group already present; no need to restore";
            continue;
        }
        ORV_LOG(5) << st_tag << step << "Creating GroupRestore record, GroupName=" << escaped(name);
        auto restore =
            database.createGroupRestore(shared.groupId(), name, "TUQ_GRP_UNQ_NM_" + std::to_string(created.size()),
                                        State::SharedGroupRecoveryRequestSent);
        if (!restore) {
            ORV_LOG(2) << st_tag << step << "create GroupRestore failed for ServerGroupId=" << shared.groupId();
        } else {
            created.push_back(restore->restoreStatusId);
            ORV_LOG(5) << st_tag << step << "Sending listAdd GroupRestore, GroupName=" << escaped(name);
            prv_sendRestoreList(*restore, protocol::ListMessage::listAdd);
        }
        std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>> members;
        for (auto const& member : shared.groupMembership())
            members.push_back(std::make_unique<orv::orv_im::SharedGroupMembership>(member->registrationId()));
        remaining.push_back(std::make_unique<orv::orv_im::SharedGroup>(shared.groupId(), std::move(members),
                                                                       shared.displayName(), shared.hashCode()));
    }
    if (remaining.empty() || created.empty()) {
        ORV_LOG(5) << st_tag << step << "SharedGroupMembershipResponse returned with no groups to restore."
                   << " Finished Restore procedure.";
        return;
    }
    ORV_LOG(5) << st_tag << step << "Sending SharedGroupRecoveryRequest.";
    bool sent = false;
    try {
        sent = m_core.getMessageSender().sendSharedGroupRecoveryRequest(
            std::uint64_t(m_profile.m_registrationId), m_profile.m_encryptedRegistrationKey, std::move(remaining));
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << step << e.what();
    }
    if (!sent) {
        ORV_LOG(2) << st_tag << step << "Failed to send SharedGroupRecoveryRequest. Resetting restore state(s).";
        for (std::string const& id : created) prv_setState(id, State::RecoveryFailedSuggestManualRetry);
    }
    ORV_LOG(5) << st_tag << "::handleRecoveryStep3 (RECOVERY Step 3) complete.";
}

void BackupManager::handleRecoveryStep5(std::string const& serverGroupId, orv::pin::Pin const& memberPin,
                                        std::uint64_t memberRegistrationId, std::uint32_t transactionId,
                                        std::uint64_t expiryTime) {
    char const step[] = "::handleRecoveryStep5 (RECOVERY Step 5) ";
    ORV_LOG(5) << st_tag << step << "Received SharedGroupPinUpdateRequest from server:"
               << " ServerGroupId=" << serverGroupId << " Member pin=" << memberPin
               << " MemberRegID=" << memberRegistrationId << " TransactionID=" << transactionId
               << " ExpiryTime=" << expiryTime;
    std::string invitation;
    if (memberPin == orv::pin::Pin::m_zero) {
        ORV_LOG(2) << st_tag << step << "Restorer's new pin is invalid, ServerGroupId=" << serverGroupId;
    } else if (auto group = m_core.getGroupManager().getGroupByServerId(serverGroupId)) {
        orv::pin::Pin const oldPin =
            m_core.getDatabaseManager().findPinByRegistrationId(group->id, memberRegistrationId);
        if (oldPin == orv::pin::Pin::m_zero)
            ORV_LOG(3) << st_tag << step << "Group does not have member with regID=" << memberRegistrationId
                       << ", proceeding anyway.";
        if (m_invitations.createInvitationForRecovery)
            invitation = m_invitations.createInvitationForRecovery(*group, memberPin);
        else
            ORV_LOG(2) << st_tag << step << "no invitation manager to make the recovery invitation";
    } else {
        ORV_LOG(2) << st_tag << step << "Cannot find group with ServerGroupId=" << serverGroupId;
    }
    std::uint32_t const resultCode = invitation.empty() ? 1 : 0;
    try {
        m_core.getMessageSender().sendSharedGroupPinUpdateResponse(
            transactionId, resultCode, serverGroupId, memberRegistrationId, std::uint64_t(m_profile.m_registrationId),
            m_profile.m_encryptedRegistrationKey, invitation);
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << step << e.what();
    }
    ORV_LOG(5) << st_tag << "::handleRecoveryStep5 (RECOVERY Step 5) complete, resultCode=" << resultCode;
}

void BackupManager::handleRecoveryStep7(std::uint32_t resultCode, boost::optional<std::uint32_t> requestId,
                                        std::string const& text, orv::orv_im::SharedGroup const& group) {
    char const step[] = "::handleRecoveryStep7 (RECOVERY Step 7) ";
    std::string const& serverGroupId = group.groupId();
    // The invitation carries the secret of the key exchange: only its size is logged.
    ORV_LOG(5) << st_tag << step << "Received SharedGroupRecoveryResponse from server:"
               << " ServerGroupId=" << serverGroupId << " Result=" << resultName(resultCode)
               << " RequestId=" << requestId.value_or(0) << " Invitation=<" << text.size() << " bytes>";
    if (m_core.getGroupManager().getGroupByServerId(serverGroupId)) {
        ORV_LOG(3) << st_tag << step
                   << "The group exists already - aborting recovery for ServerGroupId=" << serverGroupId;
        prv_setState(serverGroupId, State::RecoverySuccessful);
        return;
    }
    if (resultCode != RecoveryOK) {
        ORV_LOG(2) << st_tag << step << "Recovery failed: GroupName=" << escaped(group.displayName().value_or(""))
                   << " ServerGroupId=" << serverGroupId << " code=" << resultName(resultCode);
        std::uint32_t state = State::RecoveryFailed;
        switch (resultCode) {
        case FailedEmptyGroup:
        case FailedNoCandidates:
            ORV_LOG(2) << st_tag << step
                       << (resultCode == FailedEmptyGroup
                               ? "No other members in group, will never be able to restore. "
                               : "Other members running pre V2.5 clients, they cannot help with restore. ")
                       << "Hence, remove group from server backup for ServerGroupId=" << serverGroupId;
            requestRemoveMemberFromGroupBackup(group.displayName().value_or(""), serverGroupId);
            break;
        case FailedCandidatesOffline:
        case FailedGeneric: state = State::RecoveryFailedSuggestManualRetry; break;
        default: break;
        }
        prv_setState(serverGroupId, state);
        return;
    }
    std::string cleaned = text;
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '\r'), cleaned.end());
    InvitationPtr invitation;
    if (m_invitations.decodeImplicitInvitation) invitation = m_invitations.decodeImplicitInvitation(cleaned);
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (invitation) {
        if (auto const stored = database.getGroupInvitationByGroupName(invitation->groupName, false)) {
            if (!stored->isForRestore) {
                ORV_LOG(3) << st_tag << step << "received manual invite for " << escaped(invitation->groupName)
                           << ", aborting automatic restore";
                if (!deleteGroupRestore(serverGroupId, true))
                    ORV_LOG(2) << st_tag << step
                               << "unable to remove restore for group: " << escaped(invitation->groupName);
            } else {
                ORV_LOG(3) << st_tag << step << " Multiple SharedGroupRecoveryResponses received for same group."
                           << " Ignoring the second response for ServerGroupId=" << serverGroupId;
            }
            return;
        }
    }
    if (!invitation || !database.addGroupInvitation(*invitation)) {
        ORV_LOG(2) << st_tag << step << "Unable to decode and persist invitation for ServerGroupId=" << serverGroupId;
        prv_setState(serverGroupId, State::RecoveryFailed);
        return;
    }
    std::uint64_t const registrationId = std::uint64_t(m_profile.m_registrationId);
    ORV_LOG(5) << st_tag << step << "Sending SharedGroupRecoveryPeerHandshake -"
               << " GroupName=" << escaped(invitation->groupName) << " ServerGroupId=" << serverGroupId
               << " RegId=" << registrationId;
    try {
        m_core.getMessageSender().sendSharedGroupRecoveryPeerHandshake(
            invitation->inviterPin, false, HandshakeJoinInitiated, invitation->groupName, registrationId);
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << step << e.what();
    }
    database.updateGroupRestore(serverGroupId, invitation->groupName);
    prv_setState(serverGroupId, State::NegotiatingReEntryWithDevice);
}

void BackupManager::handleRecoveryStep8(orv::pin::Pin const& restorerPin, std::string const& groupName,
                                        std::uint64_t registrationId) {
    char const step[] = "::handleRecoveryStep8 (RECOVERY Step 8) ";
    ORV_LOG(5) << st_tag << step << "Received SharedGroupRecoveryPeerHandshake: Restorer pin=" << restorerPin
               << " GroupName=" << escaped(groupName) << " RegId=" << registrationId;
    GroupManager::GroupPtr group;
    if (registrationId == 0) {
        ORV_LOG(2) << st_tag << step << "Invalid regID";
    } else if (restorerPin == orv::pin::Pin::m_zero) {
        ORV_LOG(2) << st_tag << step << "Invalid restorer pin";
    } else if (!(group = m_core.getGroupManager().getGroupByUniqueName(groupName))) {
        ORV_LOG(2) << st_tag << step << "Cannot find group with GroupName=" << escaped(groupName);
    }
    if (!group) {
        prv_sendRecoveryStep8Response(restorerPin, groupName, false);
        return;
    }
    orv::pin::Pin oldPin = m_core.getDatabaseManager().findPinByRegistrationId(group->id, registrationId);
    if (oldPin == orv::pin::Pin::m_zero) {
        ORV_LOG(3) << st_tag << step << "Cannot find pin with the regID, "
                   << "using restorerPin as oldPin.";
        oldPin = restorerPin;
    }
    ORV_LOG(5) << st_tag << step << "kick old member out of the group: GroupName=" << escaped(groupName)
               << " Old pin=" << oldPin << " Restorer pin=" << restorerPin;
    // The restorer may only join once its old PIN is gone; otherwise it is told so at once.
    if (!m_core.getGroupManager().deleteGroupMemberForRestore(*group, oldPin, restorerPin)) {
        prv_sendRecoveryStep8Response(restorerPin, groupName, false);
        return;
    }
    ORV_LOG(5) << st_tag << step << "scheduling SharedGroupRecoveryPeerHandshakeProceed after delay";
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(),
                       [](boost::shared_ptr<orv::io::TimerTask> const& timer) { return timer->m_cancelled; }),
        m_timers.end());
    auto timer = boost::make_shared<orv::io::TimerTask>(boost::function<void()>(), st_proceedTimerName,
                                                        boost::posix_time::seconds(st_proceedDelaySeconds), false,
                                                        false, orv::io::TimePoint::now());
    // A fired timer marks itself done, so that the next scheduling drops it.
    orv::io::TimerTask* const raw = timer.get();
    timer->m_callback = [this, raw, restorerPin, groupName] {
        raw->m_cancelled = true;
        prv_sendRecoveryStep8Response(restorerPin, groupName, true);
    };
    m_timers.push_back(timer);
    m_schedule(timer);
}

void BackupManager::prv_sendRecoveryStep8Response(orv::pin::Pin const& restorerPin, std::string const& groupName,
                                                  bool proceed) {
    ORV_LOG(5) << st_tag
               << "::prv_sendRecoveryStep8Response (RECOVERY Step 8b) sending SharedGroupRecoveryPeerHandshake ("
               << (proceed ? "Proceed" : "Refused") << ") Restorer pin=" << restorerPin;
    bool sent = false;
    try {
        sent = m_core.getMessageSender().sendSharedGroupRecoveryPeerHandshake(
            restorerPin.text(), false, proceed ? HandshakeProceed : HandshakeRefused, groupName, boost::none);
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_sendRecoveryStep8Response: " << e.what();
    }
    if (!sent) ORV_LOG(2) << st_tag << "::prv_sendRecoveryStep8Response Cannot send SharedGroupRecoveryPeerHandshake";
}

void BackupManager::handleRecoveryStep9(orv::pin::Pin const& responderPin, std::string const& groupName, bool proceed) {
    char const step[] = "::handleRecoveryStep9 (RECOVERY Step 9) ";
    ORV_LOG(5) << st_tag << step << "Received SharedGroupRecoveryPeerHandshake: Responder pin=" << responderPin
               << " Proceed=" << proceed << " GroupName=" << escaped(groupName)
               << " RegId=" << m_profile.m_registrationId;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const invitation = database.getGroupInvitationByGroupName(groupName, false);
    std::uint32_t state = State::NegotiatingReEntryWithDevice;
    if (proceed) {
        ORV_LOG(5) << st_tag << step << "Received Handshake Proceed message, re-joining group: " << escaped(groupName);
        if (!invitation) {
            ORV_LOG(2) << st_tag << step << "Unable to find invitation for group: " << escaped(groupName);
            state = State::RecoveryFailed;
        } else if (m_core.getGroupManager().getGroupByUniqueName(groupName)) {
            ORV_LOG(3) << st_tag << step << "Group with the unique name: " << escaped(groupName)
                       << " already exists; aborting recovery";
            state = State::RecoverySuccessful;
        } else {
            ORV_LOG(5) << st_tag << step << "Accepting invitation with invitationId: " << invitation->invitationId;
            if (m_invitations.acceptInvitation)
                m_invitations.acceptInvitation(invitation->invitationId, std::string());
            else
                ORV_LOG(2) << st_tag << step << "no invitation manager to accept the invitation";
            ORV_LOG(5) << st_tag << step << "accepting invitation to recover group " << escaped(groupName);
        }
    } else {
        ORV_LOG(3) << st_tag << step << "Received Handshake Refused message, inviting device was unable to delete"
                   << " old group member for recovery process in group " << escaped(groupName);
        if (!invitation) {
            ORV_LOG(2) << st_tag << step << "Unable to find invitation for group " << escaped(groupName);
            state = State::RecoveryFailed;
        } else if (invitation->status != data::InvitationStatus::New) {
            ORV_LOG(3) << st_tag << step << "We received a HANDSHAKE_REFUSED, but we already accepted an invitation."
                       << " Duplicate recoveries/invites are running for this group, so ignore"
                       << " this handshake.";
            return;
        } else {
            ORV_LOG(3) << st_tag << step << "Declining invitation with invitationId:" << invitation->invitationId
                       << ", GroupName=" << escaped(groupName);
            if (m_invitations.declineInvitation)
                m_invitations.declineInvitation(*invitation);
            else
                database.removeGroupInvitation(invitation->invitationId);
            state = State::RecoveryFailed;
        }
    }
    auto restore = database.getGroupRestoreFromUniqueName(groupName);
    if (!restore) {
        ORV_LOG(2) << st_tag << step << "failed to retrieve groupRestore, GroupName=" << escaped(groupName);
        return;
    }
    if (state == State::NegotiatingReEntryWithDevice || restore->restoreState == State::RecoverySuccessful ||
        restore->restoreState == state)
        return;
    ORV_LOG(5) << st_tag << step << "update database for GroupName=" << escaped(groupName)
               << ", ServerGroupId=" << restore->restoreStatusId;
    std::uint32_t const previous = restore->restoreState;
    restore->restoreState = state;
    prv_updateGroupRestore(*restore, previous);
}

}  // namespace tuq::core
