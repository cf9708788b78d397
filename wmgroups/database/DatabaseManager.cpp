#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/schema.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/print.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace tuq::database {

namespace {

char const st_tag[] = "TUQ::database::DatabaseManager";
std::uint32_t constexpr st_idCeiling = 0x7FFFFFFFu;
std::uint32_t constexpr st_wrapCeiling = 0x3FFFFFFFu;

using utils::escaped;

orv::db::Database::Options openOptions() {
    orv::db::Database::Options options;
    options.isPrivate = true;
    options.tempStoreInMemory = false;
    return options;
}

// Runs one store call; a database error is logged with the operation's text and gives failure.
template <typename Result, typename Call>
Result guarded(int severity, std::string const& text, Result failure, Call const& call) {
    try {
        return call();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(severity) << st_tag << text << e.what();
        return failure;
    }
}

}  // namespace

DatabaseManager::DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                                 bool ignoreDatabaseMismatch, orv::io::Clock clock,
                                 orv::os::Permissions const& filePermissions)
    : DatabaseManager(sqlite, profile, path, ignoreDatabaseMismatch, std::move(clock), filePermissions,
                      Collaborators()) {}

DatabaseManager::DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                                 bool ignoreDatabaseMismatch, orv::io::Clock clock,
                                 orv::os::Permissions const& filePermissions, Collaborators collaborators)
    : m_profiler("DatabaseManager", false, clock),
      m_profile(profile),
      m_path(path),
      m_sqlite(sqlite),
      m_ignoreDatabaseMismatch(ignoreDatabaseMismatch),
      m_filePermissions(filePermissions),
      m_clock(std::move(clock)),
      m_collaborators(std::move(collaborators)),
      m_updateDecoder([](Record const&) { return true; }) {
    if (!m_collaborators.randomBytes) m_collaborators.randomBytes = &crypto::randomBytes;
    prv_openDatabase();
    prv_readSettings();
    prv_checkDatabaseOwnership();
    m_profiler.report("ready");
}

DatabaseManager::~DatabaseManager() {
    m_shared.reset();
    m_invitations.reset();
    m_general.reset();
    m_database.reset();
    m_settings.reset();
}

std::int32_t DatabaseManager::pinHash(std::string const& pinText) {
    std::uint32_t h = 0;
    for (char c : pinText) {
        // The character as a signed byte, widened; all sums modulo 2^32.
        std::uint32_t const value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        h ^= value + 0x9E3779B9u + (h << 6) + (h >> 2);
    }
    return static_cast<std::int32_t>(h);
}

void DatabaseManager::prv_openDatabase() {
    m_settings = std::make_unique<GeneralDatabase::Settings>();
    // Created with the final mode before SQLite sees it, so the file is never readable by others.
    int const fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_filePermissions.m_mode & 0777);
    if (fd >= 0) ::close(fd);
    m_database = std::make_unique<orv::db::Database>(m_sqlite, m_path, schema::scripts, schema::count, openOptions());
    if (!m_filePermissions.applyToPath(m_path)) {
        ORV_LOG(2) << st_tag << ":prv_openDatabase - cannot set permissions on " << utils::file::QuotedPath{m_path};
    }
    m_general = std::make_unique<GeneralDatabase>(m_profile, *m_database, m_clock);
    m_invitations =
        std::make_unique<InvitationDatabase>(m_profile.m_pin, *m_database, m_clock, m_collaborators.invitationIds);
    m_shared = std::make_unique<SharedDatabase>(*this, m_profile, m_collaborators.photosDirectory,
                                                m_collaborators.photoPermissions, *m_database, *m_general, m_clock);
}

void DatabaseManager::prv_readSettings() {
    try {
        m_general->readSettings(*m_settings);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << ": readSettings " << e.what()
                   << "\n**** Try to stop tuq, delete the database, and start tuq again.\n";
        throw;
    }
}

void DatabaseManager::prv_checkDatabaseOwnership() {
    std::int32_t const stored = prv_getSetting(st_ownerKey);
    std::int32_t const hash = pinHash(m_profile.m_pin);
    if (stored == st_absentSetting) {
        ORV_LOG(5) << st_tag << ":prv_checkDatabaseOwnership - Stored PIN is empty, setting PIN.";
        setSetting(st_ownerKey, hash);
    } else if (stored == hash) {
        ORV_LOG(5) << st_tag << ":prv_checkDatabaseOwnership - Device Pin matches Pin in DB."
                   << " All is well.";
    } else if (m_ignoreDatabaseMismatch) {
        ORV_LOG(3) << st_tag << ":prv_checkDatabaseOwnership - Pins do not match "
                   << "but we are ignoring.";
    } else {
        ORV_LOG(2) << st_tag << ":prv_checkDatabaseOwnership - Pins do not match, erasing Database.";
        eraseAndRestartDatabase();
        m_profile.resetStoredValues();
        setSetting(st_ownerKey, hash);
    }
}

void DatabaseManager::eraseAndRestartDatabase() {
    ORV_LOG(5) << st_tag << ":eraseAndRestartDatabase - Closing database connection.";
    m_shared.reset();
    m_general.reset();
    m_invitations.reset();
    m_database.reset();
    m_settings.reset();
    ORV_LOG(5) << st_tag << ":eraseAndRestartDatabase - Deleting database.";
    if (!utils::file::deleteFile(m_path)) {
        ORV_LOG(2) << st_tag << ":eraseAndRestartDatabase - Database does not exist in filesystem.";
    }
    // The journal of the old file must not be replayed into the new one.
    ::unlink((m_path + "-journal").c_str());
    ORV_LOG(5) << st_tag << ":eraseAndRestartDatabase - Restarting and recreating database.";
    prv_openDatabase();
}

void DatabaseManager::prv_setSetting(std::int32_t key, std::string const& value) {
    try {
        m_general->setSetting(key, value);
        (*m_settings)[key] = value;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_setSetting: cannot write " << key << "->" << escaped(value) << " " << e.what();
    }
}

void DatabaseManager::setSetting(std::int32_t key, std::int32_t value) { prv_setSetting(key, std::to_string(value)); }

void DatabaseManager::setProfileSettings(std::int64_t registrationId, std::string const& userName,
                                         std::string const& personalMessage, std::string const& avatarHash,
                                         std::string const& setupState, bool blocked) {
    prv_setSetting(11, std::to_string(registrationId));
    prv_setSetting(12, userName);
    prv_setSetting(13, personalMessage);
    prv_setSetting(14, avatarHash);
    prv_setSetting(15, setupState);
    prv_setSetting(16, blocked ? "true" : "false");
}

std::int32_t DatabaseManager::prv_getSetting(std::int32_t key) const {
    auto const found = m_settings->find(key);
    if (found == m_settings->end()) return st_absentSetting;
    std::string const& text = found->second;
    std::size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (at == text.size()) return 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
    }
    errno = 0;
    long long const value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(value);
}

bool DatabaseManager::addGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) {
    return guarded(6, "::addGlobalSplat error: ", false, [&] {
        m_general->addGlobalSplat(key, count);
        return true;
    });
}

bool DatabaseManager::hasGlobalSplat(std::string const& key) {
    return guarded(6, "::hasGlobalSplat error: ", false, [&] { return m_general->hasGlobalSplat(key); });
}

std::int32_t DatabaseManager::getGlobalSplatCount(std::string const& key) {
    return guarded(6, "::getGlobalSplatCount error: ", 0, [&] { return m_general->getGlobalSplatCount(key); });
}

bool DatabaseManager::removeGlobalSplat(std::string const& key) {
    return guarded(6, "::removeGlobalSplat error: ", false, [&] {
        m_general->removeGlobalSplat(key);
        return true;
    });
}

std::unique_ptr<orv::db::Transaction> DatabaseManager::beginTransaction() {
    return std::make_unique<orv::db::Transaction>(*m_database);
}

void DatabaseManager::commitTransaction(std::unique_ptr<orv::db::Transaction> transaction) {
    if (!transaction) return;
    transaction->commit();
    m_shared->confirmCachedTableIds();
}

std::uint32_t DatabaseManager::getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling) {
    return guarded(2, "::getLastUnsentMessageId error: ", 0u,
                   [&] { return m_general->getLastUnsentMessageId(type, ceiling); });
}

void DatabaseManager::addUnsentMessage(UnsentMessage const& message) {
    guarded(2, "::addUnsentMessage error for message id " + std::to_string(message.id) + " : ", 0, [&] {
        m_general->addUnsentMessage(message);
        return 0;
    });
}

void DatabaseManager::updateUnsentMessage(UnsentMessage const& message) {
    guarded(2, "::updateUnsentMessage error for message id " + std::to_string(message.id) + " : ", 0, [&] {
        m_general->updateUnsentMessage(message);
        return 0;
    });
}

bool DatabaseManager::getUnsentMessages(std::string const& type, Messages& out,
                                        boost::optional<std::string> const& subtype,
                                        boost::optional<std::string> const& groupServerId) {
    return guarded(2, "::getUnsentMessages error: ", false, [&] {
        m_general->getUnsentMessages(type, out, subtype, groupServerId);
        return true;
    });
}

std::unique_ptr<UnsentMessage> DatabaseManager::getUnsentMessage(std::string const& type, std::uint32_t id) {
    return guarded(6, "::getUnsentMessage cannot get id=" + std::to_string(id) + ": ", std::unique_ptr<UnsentMessage>(),
                   [&] { return m_general->getUnsentMessage(type, id); });
}

bool DatabaseManager::deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow) {
    return guarded(2, "::deleteUnsentMessage cannot delete id=" + std::to_string(id) + ": ", false, [&] {
        m_general->deleteUnsentMessage(type, id, deleteNow);
        return true;
    });
}

bool DatabaseManager::replaceUnsentMessage(std::uint32_t oldId, bool deleteNow, UnsentMessage const& message) {
    return guarded(2,
                   "::replaceUnsentMessage cannot replace id=" + std::to_string(oldId) +
                       " by id=" + std::to_string(message.id) + ": ",
                   false, [&] {
                       orv::db::Transaction transaction(*m_database);
                       m_general->deleteUnsentMessage(message.type, oldId, deleteNow);
                       m_general->addUnsentMessage(message);
                       transaction.commit();
                       return true;
                   });
}

bool DatabaseManager::resetUnsentMessageStates(std::string const& type, std::uint64_t triedBefore,
                                               std::uint64_t sentBefore, boost::optional<std::uint64_t> ackedBefore,
                                               bool includeQueuedAndInitial, bool scaleRemoteFailures,
                                               boost::optional<std::string> const& pin,
                                               boost::optional<std::string> const& subtype) {
    return guarded(2, "::resetUnsentMessageStates error: ", false, [&] {
        m_general->resetUnsentMessageStates(type, triedBefore, sentBefore, ackedBefore, includeQueuedAndInitial,
                                            scaleRemoteFailures, pin, subtype);
        return true;
    });
}

std::uint32_t DatabaseManager::nextUnsentMessageId(std::string const& type, std::uint32_t last) {
    return guarded(2, "::nextUnsentMessageId error: ", 0u, [&] {
        std::uint32_t next =
            last >= st_idCeiling ? m_general->getLastUnsentMessageId(type, st_wrapCeiling) + 1 : last + 1;
        // Bounded: every pass moves past one stored row.
        while (m_general->isUnsentMessageIdUsed(type, next)) {
            next = next >= st_idCeiling ? m_general->getLastUnsentMessageId(type, st_wrapCeiling) + 1 : next + 1;
        }
        return next;
    });
}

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

std::string uriPrefix(std::string const& type) { return utils::Uri::tuqPrefix + type; }

}  // namespace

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

// ---- Tables ----

DatabaseManager::Table DatabaseManager::createTable(std::uint32_t groupId, std::string const& name,
                                                    bool ownTransaction) {
    return guarded(2, "::createTable error: ", Table(),
                   [&] { return Table(m_shared->createTable(groupId, name, ownTransaction)); });
}

DatabaseManager::Table DatabaseManager::getTable(std::uint32_t groupId, std::string const& name) {
    return guarded(2, "::getTable error: ", Table(), [&] { return Table(m_shared->readTable(groupId, name)); });
}

DatabaseManager::Table DatabaseManager::getTable(std::uint32_t groupId, std::uint32_t tableId,
                                                 boost::optional<std::string> const& name) {
    return guarded(2, "::getTable error: ", Table(),
                   [&] { return Table(m_shared->readTable(groupId, tableId, name)); });
}

bool DatabaseManager::findTableId(std::uint32_t groupId, std::string const& name, std::uint32_t& tableId) {
    try {
        tableId = m_shared->findTableId(groupId, name, false);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::findTableId: Unable to find table id with "
                   << "groupId=" << groupId << " and tableName=" << escaped(name) << ". Error: " << e.what();
        return false;
    }
}

std::uint32_t DatabaseManager::getTableId(std::uint32_t groupId, std::string const& name) {
    return guarded(2, "::getTableId ", 0u, [&] { return m_shared->getTableId(groupId, name); });
}

bool DatabaseManager::findTableName(std::uint32_t groupId, std::uint32_t tableId, std::string& name) {
    std::string const text = "::findTableName: Unable to find table name with groupId=" + std::to_string(groupId) +
                             " and tableId=" + std::to_string(tableId) + ". Error: ";
    return guarded(2, text, false, [&] {
        name = m_shared->findTableName(groupId, tableId);
        return true;
    });
}

bool DatabaseManager::findTablesLike(std::uint32_t groupId, std::string const& pattern,
                                     SharedDatabase::TableList& out) {
    return guarded(2, "::findTablesLike error: ", false, [&] {
        m_shared->findTablesLike(groupId, pattern, out);
        return true;
    });
}

bool DatabaseManager::tableExists(std::uint32_t groupId, std::string const& name) {
    return guarded(2, "::tableExists error: ", false, [&] { return m_shared->tableExists(groupId, name); });
}

std::int64_t DatabaseManager::getTableSize(std::uint32_t groupId, std::uint32_t tableId) {
    return guarded(2, "::getTableSize: Error: ", std::int64_t(-1),
                   [&] { return std::int64_t(m_shared->getTableSize(groupId, tableId)); });
}

bool DatabaseManager::clearGroupTable(std::uint32_t groupId, std::uint32_t tableId) {
    std::string const text =
        "::clearGroupTable: Error clearing table records from TUQRecords with groupId=" + std::to_string(groupId) +
        " and tableId=" + std::to_string(tableId) + ". Error: ";
    return guarded(2, text, false, [&] {
        m_shared->clearGroupTable(groupId, tableId);
        return true;
    });
}

bool DatabaseManager::clearGroupTable(std::uint32_t groupId, std::string const& name) {
    std::uint32_t tableId = 0;
    try {
        tableId = m_shared->getTableId(groupId, name);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag
                   << "::clearGroupTable: Error retrieving tableId from TUQTableIndex with groupId=" << groupId
                   << " at tableName=" << escaped(name) << ". Error: " << e.what();
        return false;
    }
    if (tableId == utils::Const::InvalidTableId) return false;
    return clearGroupTable(groupId, tableId);
}

bool DatabaseManager::deleteGroupTable(std::uint32_t groupId, std::string const& name) {
    std::uint32_t tableId = utils::Const::InvalidTableId;
    try {
        orv::db::Transaction transaction(*m_database);
        try {
            tableId = m_shared->getTableId(groupId, name);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_tag
                       << "::deleteGroupTable: Error retrieving tableId from TUQTableIndex with groupId=" << groupId
                       << " at tableName=" << escaped(name) << ". Error: " << e.what();
            return false;
        }
        if (tableId == utils::Const::InvalidTableId) return false;
        m_shared->clearGroupTable(groupId, tableId);
        m_shared->deleteGroupTable(groupId, tableId);
        transaction.commit();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteGroupTable: Error deleting table from TUQTableIndex with groupId=" << groupId
                   << " and tableId=" << tableId << ". Error: " << e.what();
        return false;
    }
}

// ---- Records ----

DatabaseManager::RecordPtr DatabaseManager::getRecord(std::uint32_t groupId, std::string const& tableName,
                                                      std::string const& key) {
    try {
        return m_shared->getRecord(groupId, tableName, key);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getRecord: cannot find record with "
                   << "groupId=" << groupId << " tableName=" << escaped(tableName) << " key=" << escaped(key) << " "
                   << e.what();
        return nullptr;
    }
}

DatabaseManager::RecordPtr DatabaseManager::getRecord(std::uint32_t groupId, std::uint32_t tableId,
                                                      std::string const& key) {
    try {
        return m_shared->getRecord(groupId, tableId, key);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getRecord: cannot find record with "
                   << "groupId=" << groupId << " tableId=" << tableId << " key=" << escaped(key) << " " << e.what();
        return nullptr;
    }
}

void DatabaseManager::getRecords(std::uint32_t groupId, std::string const& tableName, std::vector<RecordPtr>& out) {
    try {
        m_shared->getRecords(groupId, tableName, out);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getRecords: cannot find record with "
                   << "groupId=" << groupId << " tableName=" << escaped(tableName) << " " << e.what();
    }
}

DatabaseManager::RecordPtr DatabaseManager::getLatestMsgRecord(std::uint32_t groupId, std::uint32_t tableId) {
    return guarded(3, "::getLatestMsgRecord - ", RecordPtr(),
                   [&] { return m_shared->getLatestMsgRecord(groupId, tableId); });
}

bool DatabaseManager::prv_updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) {
    try {
        m_shared->updateRecord(groupId, tableId, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_updateRecord: Error updating record " << record
                   << " in database for groupId=" << groupId << " and tableId=" << tableId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::prv_createRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) {
    try {
        m_shared->insertRecord(groupId, tableId, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_createRecord: Error creating record " << record
                   << " in database for groupId=" << groupId << " and tableId=" << tableId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::deleteRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key) {
    try {
        m_shared->deleteRecord(groupId, tableId, key);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteRecord: Error deleting record with key=" << escaped(key)
                   << " in database for groupId=" << groupId << " and tableId=" << tableId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::deleteOlderRecords(std::uint32_t groupId, std::string const& tableName, std::uint64_t time) {
    return guarded(2, "::deleteOlderRecords error: ", false, [&] {
        m_shared->deleteOlderRecords(groupId, tableName, time);
        return true;
    });
}

bool DatabaseManager::deleteExpiredMessages(std::uint32_t groupId, std::uint32_t tableId, std::uint64_t time) {
    return guarded(2, "::deleteExpiredMessages ", false, [&] {
        m_shared->deleteExpiredMessages(groupId, tableId, time);
        return true;
    });
}

orv::pin::Pin DatabaseManager::findRecordCreatorPin(std::uint32_t groupId, std::uint32_t tableId,
                                                    std::string const& key) {
    try {
        return m_shared->findRecordCreatorPin(groupId, tableId, key);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::findRecordCreatorPin error: " << e.what() << " groupId=" << groupId
                   << " tableId=" << tableId << " key=" << escaped(key);
        return orv::pin::Pin::m_zero;
    }
}

orv::pin::Pin DatabaseManager::findRecordCreatorPin(std::uint32_t groupId, std::string const& tableName,
                                                    std::string const& key) {
    std::uint32_t tableId = 0;
    if (!findTableId(groupId, tableName, tableId)) return orv::pin::Pin::m_zero;
    return findRecordCreatorPin(groupId, tableId, key);
}

bool DatabaseManager::deleteConversationEpoch(std::uint32_t groupId, std::string const& conversationId) {
    return guarded(2, "::deleteConversationEpoch ", false, [&] {
        std::string const name = GroupTableName::MetadataPrefix + GroupTableName::Conversation + conversationId;
        std::uint32_t const tableId = m_shared->findTableId(groupId, name, false);
        return deleteRecord(groupId, tableId, MetadataRecordKey::Epoch);
    });
}

// ---- Members ----

std::unique_ptr<data::GroupMember> DatabaseManager::addGroupMemberKey(data::Group const& group,
                                                                      data::Contact const& contact) {
    try {
        orv::db::Transaction transaction(*m_database);
        Record record(contact.pin.text(), Bytes());
        m_shared->insertRecord(group.id, GroupTableName::GroupMembers, record);
        transaction.commit();
        ORV_LOG(5) << st_tag << "::addGroupMemberKey " << contact;
        return std::make_unique<data::GroupMember>(contact.pin);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::addGroupMemberKey error: " << e.what();
        return nullptr;
    }
}

std::unique_ptr<data::GroupMember> DatabaseManager::deleteGroupMember(data::Group const& group,
                                                                      orv::pin::Pin const& pin) {
    try {
        std::string const& text = pin.text();
        m_shared->deleteRecord(group.id, GroupTableName::MemberInfo, text + "/T");
        m_shared->deleteRecord(group.id, GroupTableName::MemberInfo, text + "/R");
        m_shared->deleteRecord(group.id, GroupTableName::StatusMessage, text);
        m_shared->deleteRecord(group.id, GroupTableName::InternalHello, text);
        m_shared->deleteRecord(group.id, GroupTableName::Admin, AdminTableRecordKey::AdminPrefix + text);
        setGroupMemberQuestionable(group.id, pin, false);
        if (!getContact(pin)) {
            std::string name;
            RecordPtr const record = getRecord(group.id, GroupTableName::MemberInfo, text + "/N");
            if (record && record->m_string)
                name = *record->m_string;
            else
                ORV_LOG(2) << st_tag << "::deleteGroupMember: Cannot find member name";
            deleteContactOutOfCoverage(pin);
            if (m_collaborators.metricsEmitter)
                m_collaborators.metricsEmitter(st_groupContactDelete, pin, name, boost::none);
        }
        return std::make_unique<data::GroupMember>(pin);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteGroupMember error: " << e.what();
        return nullptr;
    }
}

bool DatabaseManager::listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out) {
    return guarded(2, "::listGroupMembers error: ", false, [&] {
        m_shared->listGroupMembers(groupId, out);
        return true;
    });
}

bool DatabaseManager::isMemberInGroup(std::uint32_t groupId, orv::pin::Pin const& pin, bool requireRegistrationId) {
    if (pin == orv::pin::Pin::m_zero) {
        ORV_LOG(6) << st_tag << "::isMemberInGroup pin=0!";
        return false;
    }
    return guarded(2, "::isMemberInGroup error: ", false, [&] {
        bool const exists = m_shared->isMemberInGroup(groupId, pin.text(), requireRegistrationId);
        ORV_LOG(6) << st_tag << "::isMemberInGroup group=" << groupId << " contact_pin=" << pin
                   << " exists=" << (exists ? "true" : "false");
        return exists;
    });
}

bool DatabaseManager::isMemberAdmin(std::uint32_t groupId, orv::pin::Pin const& pin) {
    if (pin == orv::pin::Pin::m_zero) return false;
    return guarded(2, "::isMemberAdmin error: ", false, [&] { return m_shared->isMemberAdmin(groupId, pin.text()); });
}

std::int64_t DatabaseManager::getNumAdmins(std::uint32_t groupId) {
    return guarded(2, "::getNumAdmins error: ", std::int64_t(-1),
                   [&] { return std::int64_t(m_shared->getNumAdmins(groupId)); });
}

std::unique_ptr<MemberKey> DatabaseManager::getMemberKey(std::uint32_t groupId, orv::pin::Pin const& pin) {
    std::ostringstream text;
    text << "::getMemberKey cannot load member key for pin=" << pin << " in group " << groupId << " ";
    return guarded(5, text.str(), std::unique_ptr<MemberKey>(),
                   [&] { return m_shared->getMemberKey(groupId, pin.text()); });
}

bool DatabaseManager::getMemberKeys(std::uint32_t groupId, std::map<orv::pin::Pin, std::shared_ptr<MemberKey>>& out) {
    return guarded(2, "::getMemberKeys could not load member keys for group " + std::to_string(groupId) + " ", false,
                   [&] {
                       m_shared->getMemberKeys(groupId, out);
                       return true;
                   });
}

bool DatabaseManager::readMemberPrivateVerificationKey(std::uint32_t groupId, Bytes& out) {
    return guarded(2,
                   "::readMemberPrivateVerificationKey could not load private verification key for group " +
                       std::to_string(groupId) + " ",
                   false, [&] { return m_shared->readMemberPrivateVerificationKey(groupId, out); });
}

std::uint64_t DatabaseManager::getSelfJoinTimeForGroup(std::uint32_t groupId) {
    return guarded(2, "::getSelfJoinTimeForGroup error: ", std::uint64_t(0),
                   [&] { return m_shared->getSelfJoinTimeForGroup(groupId); });
}

void DatabaseManager::setSelfJoinTimeForGroup(std::uint32_t groupId) {
    guarded(2, "::setSelfJoinTimeForGroup error: ", 0, [&] {
        Record record(m_profile.m_pin);
        m_shared->insertRecord(groupId, GroupTableName::InternalJoinTime, record);
        return 0;
    });
}

void DatabaseManager::deleteMemberInfoTempName(orv::pin::Pin const& pin, std::uint32_t groupId) {
    guarded(2, "::deleteMemberInfoTempName error: ", 0, [&] {
        m_shared->deleteRecord(groupId, GroupTableName::MemberInfo, pin.text() + "/T");
        return 0;
    });
}

orv::pin::Pin DatabaseManager::findPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId) {
    return guarded(2, "::findPinByRegistrationId error: ", orv::pin::Pin::m_zero, [&] {
        auto const table = m_shared->readTable(groupId, 1, GroupTableName::MemberInfo);
        std::vector<DatabaseGroupTable::RecordPtr> records;
        table->getRecords(records);
        for (auto const& record : records) {
            std::string const& key = record->key;
            if (key.size() < 2 || key.compare(key.size() - 2, 2, "/R") != 0) continue;
            auto const bytes = record->getByteArray();
            if (!bytes) continue;
            std::uint64_t value = 0;
            if (bytes->size() == 8) {
                for (std::uint8_t byte : *bytes) value = (value << 8) | byte;
            }
            if (value == registrationId) return utils::pin::fromString(key.substr(0, 8));
        }
        return orv::pin::Pin::m_zero;
    });
}

void DatabaseManager::getAvatarByPin(orv::pin::Pin const& pin, Bytes& out) {
    guarded(2, "::getAvatarByPin error: ", 0, [&] {
        m_shared->getAvatarByPin(pin.text(), out);
        return 0;
    });
}

// ---- Contacts ----

bool DatabaseManager::listContacts(std::vector<data::Contact>& out, boost::optional<utils::PinSet> const& restriction,
                                   bool includeNonMembers) {
    return guarded(2, "::listContacts error: ", false, [&] {
        m_shared->listContacts(restriction, out, includeNonMembers);
        return true;
    });
}

std::unique_ptr<data::Contact> DatabaseManager::getContact(orv::pin::Pin const& pin) {
    if (pin == orv::pin::Pin::m_zero) return nullptr;
    std::vector<data::Contact> contacts;
    if (!listContacts(contacts, utils::PinSet{pin}, false) || contacts.empty()) return nullptr;
    ORV_LOG(6) << st_tag << "::getContact found " << contacts.front();
    return std::make_unique<data::Contact>(contacts.front());
}

std::string DatabaseManager::getContactNameFromPin(orv::pin::Pin const& pin) {
    if (auto contact = getContact(pin)) return contact->displayName;
    ORV_LOG(5) << st_tag << "::getContactNameFromPin Contact not found: " << pin;
    return boost::to_lower_copy(pin.text());
}

// ---- Questionable members and out-of-coverage contacts ----

void DatabaseManager::setGroupMemberQuestionable(std::uint32_t groupId, orv::pin::Pin const& pin, bool questionable) {
    guarded(2, "::setGroupMemberQuestionable db_error: ", 0, [&] {
        m_general->setGroupMemberQuestionable(groupId, pin.text(), questionable);
        return 0;
    });
}

bool DatabaseManager::isGroupMemberQuestionable(std::uint32_t groupId, orv::pin::Pin const& pin) {
    return guarded(2, "::isGroupMemberQuestionable db_error: ", false,
                   [&] { return m_general->isGroupMemberQuestionable(groupId, pin.text()); });
}

bool DatabaseManager::getQuestionableGroupMembers(std::uint32_t groupId, utils::PinSet& out) {
    return guarded(2, "::getQuestionableGroupMembers db_error: ", false, [&] {
        m_general->getQuestionableGroupMembers(groupId, out);
        return true;
    });
}

void DatabaseManager::removeQuestionableGroupMembers(std::uint32_t groupId) {
    guarded(2, "::removeQuestionableGroupMembers db_error: ", 0, [&] {
        m_general->removeQuestionableGroupMembers(groupId);
        return 0;
    });
}

void DatabaseManager::addContactOutOfCoverage(orv::pin::Pin const& pin) {
    guarded(2, "::addContactOutOfCoverage: Error adding contact outOfCoverage info in database: ", 0, [&] {
        m_general->addContactOutOfCoverage(pin.text());
        return 0;
    });
}

void DatabaseManager::updateContactOutOfCoverage(orv::pin::Pin const& pin, bool outOfCoverage) {
    guarded(2, "::updateContactOutOfCoverage: Error updating contact outOfCoverage info in database: ", 0, [&] {
        m_general->updateContactOutOfCoverage(pin.text(), outOfCoverage);
        return 0;
    });
}

void DatabaseManager::deleteContactOutOfCoverage(boost::optional<orv::pin::Pin> const& pin) {
    guarded(2, "::deleteContactOutOfCoverage: Error deleting contact: ", 0, [&] {
        m_general->deleteContactOutOfCoverage(pin ? boost::optional<std::string>(pin->text()) : boost::none);
        return 0;
    });
}

bool DatabaseManager::getContactOutOfCoverage(orv::pin::Pin const& pin) {
    return m_general->getContactOutOfCoverage(pin.text());
}

// ---- Notifications and hellos ----

bool DatabaseManager::addNotification(std::string const& uri, std::uint32_t groupId) {
    try {
        Record record(uri);
        m_shared->insertRecord(groupId, GroupTableName::InternalSplat, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::addNotification: Error creating Notification with uri=" << escaped(uri)
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::getNotification(std::string const& uri, std::uint32_t groupId) {
    try {
        return m_shared->getRecord(groupId, GroupTableName::InternalSplat, uri) != nullptr;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getNotification: Cannot get Notification with uri=" << escaped(uri) << " "
                   << e.what();
        return false;
    }
}

bool DatabaseManager::deleteNotification(std::string const& uri, std::uint32_t groupId,
                                         boost::optional<std::string> const& suffix) {
    try {
        m_shared->deleteRecord(groupId, GroupTableName::InternalSplat, uri, suffix);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::deleteNotification: Cannot delete Notification with uri=" << escaped(uri)
                   << " in database for groupId=" << groupId << " " << e.what();
        return false;
    }
}

bool DatabaseManager::prv_hasNotifications(std::string const& text, std::uint32_t groupId, std::string const& pattern,
                                           boost::optional<std::string> const& exclude) {
    return guarded(6, text, false, [&] { return m_shared->hasNotifications(pattern, groupId, exclude); });
}

bool DatabaseManager::hasGroupNotifications(std::string const& pattern) {
    return guarded(6, "::hasGroupNotifications: Cannot get Notification using prefix " + pattern + " ", false,
                   [&] { return m_shared->hasNotifications(pattern, boost::none, boost::none); });
}

bool DatabaseManager::hasGroupNotifications(std::uint32_t groupId, std::string const& pattern) {
    return prv_hasNotifications("::hasGroupNotifications: Cannot get Notification for groupId=" +
                                    std::to_string(groupId) + " using pattern " + pattern + " ",
                                groupId, pattern);
}

bool DatabaseManager::hasGroupNotifications(std::uint32_t groupId) {
    return prv_hasNotifications(
        "::hasGroupNotifications: Cannot get Notification for groupId=" + std::to_string(groupId) + " ", groupId, "%",
        likeEscaped(uriPrefix(utils::Uri::typeStr_group) + "/") + "%");
}

bool DatabaseManager::hasGroupConversationNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_conversation);
    return prv_hasNotifications("::hasGroupConversationNotifications: Cannot get Notification  for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasGroupCalendarNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_groupCalendarAppointment);
    return prv_hasNotifications("::hasGroupCalendarNotifications: Cannot get Notification  in database for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasGroupListNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_groupList);
    return prv_hasNotifications("::hasGroupListNotifications: Cannot get Notification  in database for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasGroupPictureNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_groupPicture);
    return prv_hasNotifications("::hasGroupPictureNotifications: Cannot get Notification for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasInvitationNotifications(boost::optional<std::string> const& groupUri) {
    return guarded(6,
                   std::string("::hasInvitationNotifications: Cannot get Notification  using groupUri ") +
                       (groupUri ? "true " : "false "),
                   false, [&] { return m_invitations->hasUnreadInvitations(groupUri); });
}

bool DatabaseManager::addHello(orv::pin::Pin const& pin, std::uint32_t groupId) {
    try {
        Record record(pin.text());
        m_shared->insertRecord(groupId, GroupTableName::InternalHello, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::addHello: Error creating hello with key pin=" << pin
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::getHello(orv::pin::Pin const& pin, std::uint32_t groupId) {
    try {
        return m_shared->getRecord(groupId, GroupTableName::InternalHello, pin.text()) != nullptr;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getHello: Error getting hello with key pin=" << pin
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::deleteHello(orv::pin::Pin const& pin, std::uint32_t groupId) {
    try {
        m_shared->deleteRecord(groupId, GroupTableName::InternalHello, pin.text());
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::deleteHello: Error deleting hello with key pin=" << pin
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

// ---- Updates and pictures ----

bool DatabaseManager::addUpdate(std::uint32_t groupId, std::string const& key, Bytes const& encoded) {
    try {
        Record record(key, encoded);
        m_shared->insertRecord(groupId, GroupTableName::InternalUpdates, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::addUpdate: Error adding update in database for groupId=" << groupId
                   << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::updateGroupUpdateItem(std::string const& key, Bytes const& encoded, std::uint32_t groupId) {
    return guarded(2, "::updateGroupUpdateItem error: ", false, [&] {
        std::uint32_t const tableId = m_shared->findTableId(groupId, GroupTableName::InternalUpdates, false);
        Record record(key, encoded);
        m_shared->updateRecord(groupId, tableId, record);
        return true;
    });
}

bool DatabaseManager::getGroupUpdates(std::uint32_t groupId, SharedDatabase::UpdateDecoder const& decode,
                                      std::uint32_t limit, std::uint64_t& newestTime) {
    return guarded(2, "::getGroupUpdates error: ", false, [&] {
        newestTime = m_shared->getUpdates(groupId, decode, limit, 1u);
        return true;
    });
}

bool DatabaseManager::listAllPictureTimestamps(std::uint32_t groupId, SharedDatabase::KeyTimes& out) {
    return guarded(2, "::listAllPictureTimestamps error: ", false, [&] {
        ORV_LOG(5) << st_tag << "::listAllPictureTimestamps start. ";
        m_shared->listAllPictureTimestamps(groupId, out);
        ORV_LOG(6) << st_tag << "::listAllPictureTimestamps done. ";
        return true;
    });
}

bool DatabaseManager::getOldPicturesIfAtLimit(std::uint32_t groupId, SharedDatabase::KeyTimes& out,
                                              std::int32_t maxPictures) {
    return guarded(2,
                   "::getOldPicturesIfAtLimit: Error checking  maxPicturesLimit=" + std::to_string(maxPictures) + " ",
                   false, [&] {
                       m_shared->getOldPicturesIfAtLimit(groupId, out, maxPictures);
                       return true;
                   });
}

bool DatabaseManager::findLastCommentTimestamp(std::uint32_t groupId, std::uint64_t pictureTime, std::uint64_t& time,
                                               std::string& text) {
    return guarded(2,
                   "::findLastCommentTimestamp: Error checking  groupId=" + std::to_string(groupId) +
                       " pictureTimestamp=" + std::to_string(pictureTime) + " ",
                   false, [&] { return m_shared->findLastCommentTimestamp(groupId, pictureTime, time, text); });
}

std::string DatabaseManager::prv_pictureText(std::string const& table, std::uint32_t groupId,
                                             std::uint64_t pictureTime) {
    try {
        RecordPtr const record = m_shared->getRecord(groupId, table, std::to_string(pictureTime));
        if (record->m_string) return *record->m_string;
    } catch (orv::db::db_error const&) {
    }
    return std::string();
}

std::string DatabaseManager::getPictureFileId(std::uint32_t groupId, std::uint64_t pictureTime) {
    std::string id = prv_pictureText(GroupTableName::Photos_O, groupId, pictureTime);
    if (id.empty())
        ORV_LOG(6) << st_tag << "::getPictureFileId: Cannot find picture id for group=" << groupId
                   << " timestamp=" << pictureTime;
    return id;
}

std::string DatabaseManager::getPictureCaption(std::uint32_t groupId, std::uint64_t pictureTime) {
    try {
        RecordPtr const record = m_shared->getRecord(groupId, GroupTableName::Photos_C, std::to_string(pictureTime));
        return record->m_string ? *record->m_string : std::string();
    } catch (orv::db::db_error const&) {
        ORV_LOG(6) << st_tag << "::getPictureCaption: Cannot find caption for groupId=" << groupId
                   << " timestamp=" << pictureTime;
        return std::string();
    }
}

void DatabaseManager::getPictureContent(std::uint32_t groupId, std::uint64_t pictureTime, Bytes& out) {
    std::string const key = std::to_string(pictureTime);
    try {
        RecordPtr const record = m_shared->getRecord(groupId, GroupTableName::Photos_P, key);
        if (auto bytes = record->getByteArray()) out = *bytes;
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << st_tag << "::getPictureContent: Error - Failed to fetch picture data from database"
                   << " for picture " << key;
    }
}

// ---- Invitations ----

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
