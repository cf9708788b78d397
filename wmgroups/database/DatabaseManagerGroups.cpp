#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::database {

using namespace detail;

namespace {

char const st_uniqueNameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
std::size_t constexpr st_uniqueSuffixLength = 7;

// The standard tables of every new group, in creation order.
std::vector<std::string> const& standardTables() {
    static std::vector<std::string> const names = {
        GroupTableName::Admin,           GroupTableName::GroupMembers,
        GroupTableName::MemberInfo,      GroupTableName::StatusMessage,
        GroupTableName::Server,          GroupTableName::Inbox,
        GroupTableName::Photos_C,        GroupTableName::Photos_P,
        GroupTableName::Photos_S,        GroupTableName::Photos_V,
        GroupTableName::Photos_O,        GroupTableName::Cal,
        GroupTableName::InternalData,    GroupTableName::InternalHello,
        GroupTableName::InternalSplat,   GroupTableName::InternalPhotoFavorites,
        GroupTableName::InternalUpdates, GroupTableName::InternalJoinTime};
    return names;
}

std::string beforeLastTilde(std::string const& name) {
    std::string::size_type const at = name.rfind('~');
    return at == std::string::npos ? name : name.substr(0, at);
}

}  // namespace

boost::optional<data::GroupRestore> DatabaseManager::createGroupRestore(std::string const& restoreStatusId,
                                                                        std::string const& groupName,
                                                                        std::string const& groupUniqueName,
                                                                        std::uint32_t state) {
    return guarded(2, "::createGroupRestore: Error adding GroupRestore record to database: ",
                   boost::optional<data::GroupRestore>(), [&] {
                       return boost::optional<data::GroupRestore>(
                           m_general->createGroupRestore(restoreStatusId, groupName, groupUniqueName, state));
                   });
}

boost::optional<data::GroupRestore> DatabaseManager::getGroupRestore(std::string const& restoreStatusId) {
    return guarded(2, "::getGroupRestore db_error: ", boost::optional<data::GroupRestore>(), [&] {
        auto restore = m_general->readGroupRestore(restoreStatusId);
        ORV_LOG(5) << st_tag << "::getGroupRestore " << (restore ? "Found" : "Cannot find")
                   << " groupRestoreStatusId=" << escaped(restoreStatusId);
        return restore;
    });
}

boost::optional<data::GroupRestore> DatabaseManager::getGroupRestoreFromUniqueName(std::string const& groupUniqueName) {
    return guarded(2, ": Database error: ", boost::optional<data::GroupRestore>(), [&] {
        auto restore = m_general->getGroupRestoreFromUniqueName(groupUniqueName);
        ORV_LOG(5) << st_tag << "::getGroupRestoreFromUniqueName " << (restore ? "Found" : "Cannot find")
                   << " groupUniqueName=" << escaped(groupUniqueName);
        return restore;
    });
}

bool DatabaseManager::updateGroupRestore(std::string const& restoreStatusId, std::string const& groupUniqueName) {
    return guarded(2, "::updateGroupRestore: Error updating uniqueName in database: ", false, [&] {
        m_general->updateGroupRestore(restoreStatusId, groupUniqueName);
        return true;
    });
}

bool DatabaseManager::updateGroupRestore(std::string const& restoreStatusId, std::uint32_t state,
                                         std::uint32_t previousState) {
    return guarded(2, "::updateGroupRestore: Error updating restoreState in database: ", false, [&] {
        m_general->updateGroupRestore(restoreStatusId, state, previousState);
        return true;
    });
}

bool DatabaseManager::resetAllStalledRestores(std::uint64_t interval, std::uint32_t state) {
    return guarded(2, "::resetAllStalledRestores ", false, [&] {
        m_general->resetStalledRestores(interval, state);
        return true;
    });
}

bool DatabaseManager::listRestorableGroups(std::vector<data::GroupRestore>& out) {
    return guarded(2, "::listRestorableGroups ", false, [&] {
        m_general->listRestorableGroups(out);
        return true;
    });
}

bool DatabaseManager::deleteGroupRestore(std::string const& restoreStatusId) {
    return guarded(2, "::deleteGroupRestore: Error deleting restore table from database: ", false, [&] {
        m_general->deleteGroupRestore(restoreStatusId);
        return true;
    });
}

void DatabaseManager::clearGroupRestoreTable() {
    guarded(2, "::clearGroupRestoreTable: Error clearing restore table from database: ", 0, [&] {
        m_general->clearGroupRestoreTable();
        return 0;
    });
}

// ---- Groups ----

std::unique_ptr<data::Group> DatabaseManager::prv_createGroup(std::string const& uniqueName,
                                                              std::string const& displayName,
                                                              std::string const& description, std::int64_t availability,
                                                              std::vector<NewRecord>& records) {
    orv::db::Transaction transaction(*m_database);
    std::unique_ptr<data::Group> group;
    try {
        group = m_shared->createGroup(uniqueName, displayName, description, availability);
        for (std::string const& name : standardTables()) m_shared->createTable(group->id, name, false);
        for (NewRecord& added : records) {
            // Tables beyond the standard set (such as "Version") are made with their first record.
            if (!m_shared->tableExists(group->id, added.tableName))
                m_shared->createTable(group->id, added.tableName, false);
            m_shared->insertRecord(group->id, added.tableName, added.record);
        }
        transaction.commit();
        m_shared->confirmCachedTableIds();
    } catch (...) {
        // The rollback may hand the same id to the next group.
        if (group) m_shared->forgetCachedTableIds(group->id);
        throw;
    }
    return group;
}

std::unique_ptr<data::Group> DatabaseManager::createGroup(std::string const& displayName,
                                                          std::string const& description, std::int64_t availability,
                                                          std::vector<NewRecord> records) {
    Bytes random;
    if (!m_collaborators.randomBytes(st_uniqueSuffixLength, random) || random.size() < st_uniqueSuffixLength) {
        ORV_LOG(2) << st_tag << "::createGroup error: cannot generate random bytes for the unique name";
        throw utils::group_error("cannot create unique name");
    }
    std::string uniqueName = displayName + "~";
    for (std::size_t i = 0; i < st_uniqueSuffixLength; ++i) uniqueName += st_uniqueNameAlphabet[random[i] & 0x3F];
    try {
        std::string const unique = m_shared->generateUniqueDisplayName(displayName);
        auto group = prv_createGroup(uniqueName, unique, description, availability, records);
        ORV_LOG(5) << st_tag << " group id=" << group->id << " created";
        return group;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::createGroup error: " << e.what();
        return nullptr;
    }
}

std::unique_ptr<data::Group> DatabaseManager::createGroupFromUniqueName(std::string const& uniqueName,
                                                                        std::string const& description,
                                                                        std::int64_t availability,
                                                                        boost::optional<std::string> const& displayName,
                                                                        std::vector<NewRecord> records) {
    try {
        std::string const name = displayName ? *displayName : generateUniqueDisplayName(uniqueName);
        if (name.empty()) {
            ORV_LOG(2) << st_tag << "::createGroupFromUniqueName - couldn't generate "
                       << "unique display name from unique name " << escaped(uniqueName);
            return nullptr;
        }
        auto group = prv_createGroup(uniqueName, name, description, availability, records);
        ORV_LOG(5) << st_tag << "::createGroupFromUniqueName Group created: id=" << group->id
                   << " name=" << escaped(uniqueName);
        return group;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::createGroupFromUniqueName error: " << e.what();
        return nullptr;
    }
}

std::vector<DatabaseManager::NewRecord> DatabaseManager::ownerRecords(std::string const& ownPin,
                                                                      KeyGenerator const& generate) {
    KeyGenerator const make = generate ? generate : KeyGenerator(&crypto::generateKeyPair);
    std::unique_ptr<crypto::PublicPrivateKeyPair> signing = make();
    std::unique_ptr<crypto::PublicPrivateKeyPair> encryption = signing ? make() : nullptr;
    if (!signing || !encryption || signing->privateKey.empty() || encryption->privateKey.empty()) {
        throw utils::group_error("cannot create keys");
    }
    std::vector<NewRecord> records;
    records.push_back(
        {GroupTableName::InternalData, Record(DataTableRecordKey::SigningPrivateKey, signing->privateKey)});
    records.push_back(
        {GroupTableName::InternalData, Record(DataTableRecordKey::EncryptingPrivateKey, encryption->privateKey)});
    records.push_back({GroupTableName::GroupMembers,
                       Record(ownPin, SharedDatabase::encodeMemberKeys(signing->publicKey, encryption->publicKey))});
    records.push_back({GroupTableName::Admin, Record(AdminTableRecordKey::AdminPrefix + ownPin, std::string())});
    records.push_back({GroupTableName::InternalJoinTime, Record(ownPin)});
    return records;
}

std::string DatabaseManager::generateUniqueDisplayName(std::string const& uniqueName) {
    return guarded(2, "::generateUniqueDisplayName ", std::string(),
                   [&] { return m_shared->generateUniqueDisplayName(beforeLastTilde(uniqueName)); });
}

std::unique_ptr<data::Group> DatabaseManager::getGroup(std::uint32_t groupId) {
    return guarded(2, ": Database error: ", std::unique_ptr<data::Group>(), [&] {
        auto group = m_shared->readGroup(groupId);
        if (group)
            ORV_LOG(6) << st_tag << "::getGroup by ID " << *group;
        else
            ORV_LOG(5) << st_tag << "::getGroup Cannot find group with id=" << groupId;
        return group;
    });
}

std::unique_ptr<data::Group> DatabaseManager::getGroup(std::string const& uniqueName) {
    return guarded(2, ": Database error: ", std::unique_ptr<data::Group>(), [&] {
        auto group = m_shared->readGroup(uniqueName);
        if (group)
            ORV_LOG(6) << st_tag << "::getGroup by name " << *group;
        else
            ORV_LOG(5) << st_tag << "::getGroup Cannot find group with name=" << escaped(uniqueName);
        return group;
    });
}

std::unique_ptr<data::Group> DatabaseManager::findGroup(std::string const& uniqueName) {
    return lookedUp(2, "::findGroup: Database error: ", std::unique_ptr<data::Group>(),
                    [&] { return m_shared->readGroup(uniqueName); });
}

std::unique_ptr<data::Group> DatabaseManager::getGroupByServerId(std::string const& serverGroupId) {
    return guarded(2, "::getGroupByServerId: Database error: ", std::unique_ptr<data::Group>(), [&] {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        m_shared->findTablesWithRecordValue(ServerTableRecordKey::SrvGrpId, serverGroupId, pairs);
        if (pairs.size() != 1) {
            ORV_LOG(5) << st_tag << "::getGroupByServerId: "
                       << "Cannot find group with ServerGroupId=" << escaped(serverGroupId);
            return std::unique_ptr<data::Group>();
        }
        auto group = m_shared->readGroup(pairs.front().first);
        if (group)
            ORV_LOG(6) << st_tag << "::getGroupByServerId: "
                       << "Found group with ServerGroupId=" << escaped(serverGroupId)
                       << " and name=" << escaped(group->displayName);
        else
            ORV_LOG(5) << st_tag << "::getGroupByServerId: "
                       << "Cannot read group with ServerGroupId=" << escaped(serverGroupId);
        return group;
    });
}

bool DatabaseManager::readGroups(std::vector<std::unique_ptr<data::Group>>& out) {
    return guarded(2, ": readGroups ", false, [&] {
        m_shared->readGroups(out);
        return true;
    });
}

bool DatabaseManager::readGroupIds(std::vector<std::uint32_t>& out) {
    return guarded(2, ": readGroupIds ", false, [&] {
        m_shared->getGroupIds(out);
        return true;
    });
}

std::uint32_t DatabaseManager::getNumberOfGroups() {
    return guarded(2, "::getNumberOfGroups Error: ", 0u, [&] {
        std::uint32_t const count = m_shared->getNumberOfGroups();
        ORV_LOG(6) << st_tag << "::getNumberOfGroups: Groups=" << count;
        return count;
    });
}

boost::optional<std::string> DatabaseManager::getGroupName(std::uint32_t groupId) {
    return guarded(2, "::getGroupName - Database error: ", boost::optional<std::string>(),
                   [&] { return m_shared->getGroupName(groupId); });
}

bool DatabaseManager::updateGroup(std::uint32_t groupId, boost::optional<std::string> const& description,
                                  boost::optional<std::int64_t> availability) {
    std::string const text = "::updateGroup: Error updating group  with groupId=" + std::to_string(groupId) +
                             ", description=" + (description ? "true" : "false") + ". Error: ";
    return guarded(2, text, false, [&] {
        m_shared->updateGroup(groupId, description, availability);
        return true;
    });
}

bool DatabaseManager::deleteGroup(data::Group const& group, bool notifyMembers) {
    if (notifyMembers) {
        ORV_LOG(5) << st_tag << "::deleteGroup: Notify members of groupId=" << group.id << " that we're leaving";
        std::vector<RecordPtr> members;
        try {
            m_shared->getRecords(group.id, GroupTableName::GroupMembers, members);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_tag << "::deleteGroup: db_error: " << e.what();
            return false;
        }
        for (RecordPtr const& member : members) {
            if (member->key == m_profile.m_pin) continue;
            utils::PinSet destination;
            destination.add(member->key);
            if (m_collaborators.recordSender)
                m_collaborators.recordSender(group.id, GroupTableName::GroupMembers, *member, true, destination);
        }
    }
    ORV_LOG(5) << st_tag << "::deleteGroup: Delete all group records for group=" << group.id;
    if (m_collaborators.splatClearer) m_collaborators.splatClearer(group.uri);
    try {
        orv::db::Transaction transaction(*m_database);
        m_shared->deleteGroupRecords(group.id);
        m_shared->deleteGroupTables(group.id);
        m_shared->deleteGroup(group.id);
        m_invitations->deleteGroupInvitations(group.uri);
        m_general->removeQuestionableGroupMembers(group.id);
        transaction.commit();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteGroup: Error deleting group with groupId=" << group.id
                   << ". Error: " << e.what();
        return false;
    }
}

std::uint64_t DatabaseManager::getLatestGroupUpdateTimestamp(std::uint32_t groupId) {
    return guarded(2,
                   "::getLatestGroupUpdateTimestamp: Cannot get latest group update timestamp for groupId=" +
                       std::to_string(groupId) + " ",
                   std::uint64_t(0), [&] { return m_shared->getLatestGroupUpdateTimestamp(groupId, m_updateDecoder); });
}

}  // namespace tuq::database
