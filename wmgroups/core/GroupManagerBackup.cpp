// The group manager's part in backup and recovery.
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupManager";
namespace Names = database::GroupTableName;
namespace AdminKey = database::AdminTableRecordKey;
using Op = sync::RecordOperation;

// A backup request of a build without the backup manager is logged and dropped.
template <typename Action>
void withBackup(char const* operation, Action const& action) {
    try {
        action();
    } catch (utils::tuq_error const& error) {
        ORV_LOG(3) << st_tag << "::" << operation << ": " << error.what();
    }
}

}  // namespace

void GroupManager::prv_registerWithBackup(data::Group const& group) {
    withBackup("createGroup", [&] { m_core.getBackupManager().updateGroupBackup(group, group.displayName); });
}

void GroupManager::prv_removeFromBackup(data::Group const& group) {
    if (group.availability != 0) return;
    withBackup("deleteGroup", [&] {
        m_core.getBackupManager().requestRemoveMemberFromGroupBackup(group.displayName, group.getServerGroupId());
    });
}

bool GroupManager::deleteGroupMemberForRestore(data::Group const& group, orv::pin::Pin const& oldPin,
                                               orv::pin::Pin const& newPin) {
    char const operation[] = "::deleteGroupMemberForRestore: ";
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const admin = database.getRecord(group.id, Names::Admin, AdminKey::AdminPrefix + oldPin.text());
    ORV_LOG(7) << st_tag << operation << " - create InternalRestoreMember record";
    database::Record indicator(newPin.text(), std::string(admin ? "1" : "0"));
    if (!m_core.getGroupSyncSender().processRecordForGroup(group.id, Names::InternalRestoreMember, indicator, Op::Add,
                                                           false)) {
        ORV_LOG(2) << st_tag << operation
                   << "Unable to persist member indicator for restoring member. Deleted member PIN: " << oldPin
                   << " New member PIN: " << newPin;
        return false;
    }
    sync::GroupSyncSender::Names tables;
    sync::GroupSyncSender::Records records;
    if (admin) {
        tables.push_back(Names::Admin);
        records.push_back(std::make_unique<database::Record>(*admin));
    }
    auto member = database.getRecord(group.id, Names::GroupMembers, oldPin.text());
    if (!member) {
        ORV_LOG(2) << st_tag << operation << " no GroupMember found.  Building placeholder record for PIN=" << oldPin;
        std::string bytes;
        orv::string::base64::decode(bytes, "Fake Byte Data==");
        member = std::make_unique<database::Record>(oldPin.text(), Bytes(bytes.begin(), bytes.end()));
    }
    tables.push_back(Names::GroupMembers);
    records.push_back(std::move(member));
    utils::PinSet destinations;
    if (!getMemberPins(group.id, destinations, false)) {
        ORV_LOG(2) << st_tag << operation
                   << "Cannot load member pins to send member removal message before allowing recovering member to "
                      "rejoin.";
        return false;
    }
    data::GroupMember const removed(oldPin, bool(admin), true);
    deleteGroupMember(group, removed);
    if (newPin == oldPin) destinations.erase(oldPin);
    if (!m_core.getGroupSyncSender().processRecords(group.id, tables, records, {}, Op::Delete, true, destinations,
                                                    qmt::MessageType::Subtype::TUQD_REMOVAL,
                                                    newPin.text() + "|" + group.uniqueName)) {
        ORV_LOG(3) << st_tag << operation
                   << "Unable to propagate member deletion to other group members. Deleted member PIN: " << oldPin;
        return false;
    }
    // The old PIN goes and the feed's entries by it name the new one, in one commit: the updates
    // name the member by the PIN the group now knows her by. A feed that cannot be rewritten does not
    // keep the old PIN in the group.
    try {
        orv::db::OwnTransaction transaction(database.database());
        if (newPin != oldPin) {
            try {
                std::size_t const rewritten = m_core.getGroupUpdateManager().replacePin(group.id, oldPin, newPin);
                ORV_LOG(5) << st_tag << operation << rewritten << " updates of " << oldPin << " now name " << newPin;
            } catch (orv::db::db_error const& e) {
                ORV_LOG(3) << st_tag << operation << "Cannot rewrite the updates of " << oldPin << ": " << e.what();
            }
        }
        database.deleteGroupMember(group, oldPin);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << operation << "Cannot commit the removal of " << oldPin << ": " << e.what();
        database.deleteGroupMember(group, oldPin);
    }
    data::GroupMember const* const begin = &removed;
    ResponseManager::ObjectEmitter<data::GroupMember const*> source(begin, begin + 1);
    if (!m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listRemove,
                                                     source, "", group.uri, ""))
        ORV_LOG(2) << st_tag << operation << "Cannot notify the UI about deletion of member with pin:" << oldPin;
    return true;
}

}  // namespace tuq::core
