// The groups a joiner keeps while an invitation runs: a placeholder made when the invitation is
// accepted, filled with the own keys once both sides have confirmed theirs.
#include "wmgroups/core/GroupManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/GroupInvitationData.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupManager";
namespace Names = database::GroupTableName;
namespace DataKey = database::DataTableRecordKey;

}  // namespace

GroupManager::GroupPtr GroupManager::createDummyGroupFromInvitation(data::GroupInvitationData const& invitation) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    boost::optional<std::string> displayName;
    if (invitation.isForRestore) {
        auto const restore = database.getGroupRestoreFromUniqueName(invitation.groupName);
        if (!restore) {
            ORV_LOG(2) << st_tag << "::createDummyGroupFromInvitation couldn't load group restore for unique name "
                       << invitation.groupName;
            throw utils::group_error("Cannot load group for restore");
        }
        if (!restore->groupName.empty()) displayName = restore->groupName;
    }
    GroupPtr group =
        database.createGroupFromUniqueName(invitation.groupName, invitation.groupDescription, 1, displayName);
    if (!group) {
        ORV_LOG(2) << st_tag << "::createDummyGroupFromInvitation() - Created group is NULL";
        throw utils::group_error("Cannot create group");
    }
    return group;
}

GroupManager::GroupPtr GroupManager::updateGroupFromInvitation(data::GroupInvitationData const& invitation) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint32_t const groupId = data::Group::getIdFromUri(invitation.groupUri);
    if (groupId == 0 || !database.getGroup(groupId) ||
        !database.updateGroup(groupId, invitation.groupDescription, std::int64_t(0))) {
        ORV_LOG(2) << st_tag << "::updateGroupFromInvitation: Error - Unable to process ";
        return nullptr;
    }
    GroupPtr group = database.getGroup(groupId);
    if (!group) return nullptr;
    if (m_metrics)
        m_metrics->emitGroupEvent(metrics::Emitter::TuqEvent::GroupJoin, orv::pin::Pin(invitation.inviterPin),
                                  group->displayName, invitation.groupDescription, std::string());
    std::string const own = m_profile.m_pin;
    sync::GroupSyncSender::Names names;
    sync::GroupSyncSender::Records records;
    auto const add = [&](std::string const& table, database::Record record) {
        names.push_back(table);
        records.push_back(std::make_unique<database::Record>(std::move(record)));
    };
    add(Names::Version, database::Record(own + "/V", std::to_string(m_settings.clientVersion)));
    add(Names::InternalData,
        database::Record(DataKey::GroupIcon, std::to_string(fixGroupIconIndex(invitation.groupIconIndex))));
    add(Names::InternalData, database::Record(DataKey::ShowChatsInMessageApp, std::string()));
    if (invitation.localVerifyingKeys && invitation.localEncryptionKeys) {
        add(Names::InternalData,
            database::Record(DataKey::SigningPrivateKey, invitation.localVerifyingKeys->privateKey));
        add(Names::InternalData,
            database::Record(DataKey::EncryptingPrivateKey, invitation.localEncryptionKeys->privateKey));
        add(Names::GroupMembers, database::Record(own, memberKeys(invitation.localVerifyingKeys->publicKey,
                                                                  invitation.localEncryptionKeys->publicKey)));
    }
    if (!m_core.getGroupSyncSender().processRecordsForGroup(group->id, names, records, {}, sync::RecordOperation::Add,
                                                            false))
        ORV_LOG(2) << st_tag
                   << "::updateGroupFromInvitation: Error - Unable to process groupIcon and "
                      "ShowThisGroupsChatMessagesInTheMessageApp records for table - #DATA";
    return group;
}

std::unique_ptr<data::GroupMember> GroupManager::addGroupMemberKey(data::Group const& group,
                                                                   data::Contact const& contact) {
    if (isMemberInGroup(group.id, contact.pin, false)) {
        ORV_LOG(2) << st_tag << "::addGroupMemberKey: member already in group";
        return nullptr;
    }
    emitGroupJoinEvent(group, contact.pin);
    return m_core.getDatabaseManager().addGroupMemberKey(group, contact);
}

}  // namespace tuq::core
