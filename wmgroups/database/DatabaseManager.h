// Owner of the groups database file: schema, settings, the owning PIN check, erasing and
// rebuilding, global indicators, and the store of the persisted send queues.
#ifndef TUQ_DATABASE_DATABASEMANAGER_H
#define TUQ_DATABASE_DATABASEMANAGER_H

#include "runtime/os/Permissions.h"
#include "wmgroups/data/GroupRestore.h"
#include "wmgroups/database/GeneralDatabase.h"
#include "wmgroups/database/PersistedInterface.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Database;
class Sqlite3;
class Transaction;
}  // namespace orv::db
namespace tuq::core {
struct Profile;
}

namespace tuq::database {

class DatabaseManager final : public PersistedInterface {
public:
    using Clock = std::function<std::uint64_t()>;

    static constexpr std::int32_t st_absentSetting = -9999;
    static constexpr std::int32_t st_ownerKey = 17;
    static constexpr std::uint32_t st_defaultFileMode = 0600;

    // Opens or creates the file (a failure throws and ends start-up), reads the settings and checks
    // that the file belongs to the profile's PIN. filePermissions is applied to the file at every
    // open; clock defaults to currentTimeMillis.
    DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                    bool ignoreDatabaseMismatch,
                    orv::os::Permissions const& filePermissions = orv::os::Permissions(st_defaultFileMode, UINT32_MAX,
                                                                                       UINT32_MAX),
                    Clock clock = Clock());
    ~DatabaseManager();
    DatabaseManager(DatabaseManager const&) = delete;
    DatabaseManager& operator=(DatabaseManager const&) = delete;

    // The 32-bit hash of the owning PIN's text, as stored under key 17.
    static std::int32_t pinHash(std::string const& pinText);

    void eraseAndRestartDatabase();

    void setSetting(std::int32_t key, std::int32_t value);
    void setProfileSettings(std::int64_t registrationId, std::string const& userName,
                            std::string const& personalMessage, std::string const& avatarHash,
                            std::string const& setupState, bool blocked);

    bool addGlobalSplat(std::string const& key, boost::optional<std::int32_t> count = boost::none);
    bool hasGlobalSplat(std::string const& key);
    std::int32_t getGlobalSplatCount(std::string const& key);
    bool removeGlobalSplat(std::string const& key);

    std::unique_ptr<orv::db::Transaction> beginTransaction();
    void commitTransaction(std::unique_ptr<orv::db::Transaction> transaction);

    std::uint32_t getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling) override;
    void addUnsentMessage(UnsentMessage const& message) override;
    void updateUnsentMessage(UnsentMessage const& message) override;
    bool getUnsentMessages(std::string const& type, Messages& out, boost::optional<std::string> const& subtype,
                           boost::optional<std::string> const& groupServerId) override;
    std::unique_ptr<UnsentMessage> getUnsentMessage(std::string const& type, std::uint32_t id) override;
    bool deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow) override;
    bool resetUnsentMessageStates(std::string const& type, std::uint64_t triedBefore, std::uint64_t sentBefore,
                                  boost::optional<std::uint64_t> ackedBefore, bool includeQueuedAndInitial,
                                  bool scaleRemoteFailures, boost::optional<std::string> const& pin,
                                  boost::optional<std::string> const& subtype) override;
    // The id after last for a queue of the type: past 0x7FFFFFFF it wraps to the highest id at or
    // below 0x3FFFFFFF plus one, and any id still held by a row (soft-deleted ones included) is
    // skipped. 0 on a database error.
    std::uint32_t nextUnsentMessageId(std::string const& type, std::uint32_t last);

    boost::optional<data::GroupRestore> createGroupRestore(std::string const& restoreStatusId,
                                                           std::string const& groupName,
                                                           std::string const& groupUniqueName, std::uint32_t state);
    boost::optional<data::GroupRestore> getGroupRestore(std::string const& restoreStatusId);
    boost::optional<data::GroupRestore> getGroupRestoreFromUniqueName(std::string const& groupUniqueName);
    bool updateGroupRestore(std::string const& restoreStatusId, std::string const& groupUniqueName);
    bool updateGroupRestore(std::string const& restoreStatusId, std::uint32_t state, std::uint32_t previousState);
    bool resetAllStalledRestores(std::uint64_t interval, std::uint32_t state);
    bool listRestorableGroups(std::vector<data::GroupRestore>& out);
    bool deleteGroupRestore(std::string const& restoreStatusId);
    void clearGroupRestoreTable();

    orv::db::Database& database() { return *m_database; }
    std::string const& path() const { return m_path; }

private:
    void prv_openDatabase();
    void prv_readSettings();
    void prv_checkDatabaseOwnership();
    void prv_setSetting(std::int32_t key, std::string const& value);
    std::int32_t prv_getSetting(std::int32_t key) const;

    utils::ServiceProfiler m_profiler;
    core::Profile& m_profile;
    std::string m_path;
    orv::db::Sqlite3& m_sqlite;
    bool m_ignoreDatabaseMismatch;
    orv::os::Permissions m_filePermissions;
    Clock m_clock;
    std::unique_ptr<GeneralDatabase::Settings> m_settings;
    std::unique_ptr<orv::db::Database> m_database;
    std::unique_ptr<GeneralDatabase> m_general;
};

}  // namespace tuq::database

#endif
