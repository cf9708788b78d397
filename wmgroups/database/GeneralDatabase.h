// Settings, global indicators, unsent messages and the restore table of the groups database.
// Every operation raises orv::db::db_error; the database manager catches and logs.
#ifndef TUQ_DATABASE_GENERALDATABASE_H
#define TUQ_DATABASE_GENERALDATABASE_H

#include "runtime/io/Clock.h"
#include "wmgroups/data/GroupRestore.h"
#include "wmgroups/database/PersistedInterface.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv::db {
class Database;
}
namespace tuq::core {
struct Profile;
}

namespace tuq::database {

class GeneralDatabase {
public:
    using Settings = std::map<std::int32_t, std::string>;

    // The clock outlives the database.
    GeneralDatabase(core::Profile& profile, orv::db::Database& database, orv::io::Clock const& clock);

    void readSettings(Settings& cache);
    void setSetting(std::int32_t key, std::string const& value);

    void addGlobalSplat(std::string const& key, boost::optional<std::int32_t> count);
    bool hasGlobalSplat(std::string const& key);
    std::int32_t getGlobalSplatCount(std::string const& key);
    void removeGlobalSplat(std::string const& key);

    std::uint32_t getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling);
    bool isUnsentMessageIdUsed(std::string const& type, std::uint32_t id);
    void addUnsentMessage(UnsentMessage const& message);
    void updateUnsentMessage(UnsentMessage const& message);
    // With a state: only the rows in it.
    void getUnsentMessages(std::string const& type, PersistedInterface::Messages& out,
                           boost::optional<std::string> const& subtype,
                           boost::optional<std::string> const& groupServerId,
                           boost::optional<std::string> const& state = boost::none);
    // Throws db_error "UnsentMessage not found" when missing or soft-deleted.
    std::unique_ptr<UnsentMessage> getUnsentMessage(std::string const& type, std::uint32_t id);
    void deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow);
    void resetUnsentMessageStates(std::string const& type, std::uint64_t triedBefore, std::uint64_t sentBefore,
                                  boost::optional<std::uint64_t> ackedBefore, bool includeQueuedAndInitial,
                                  bool scaleRemoteFailures, boost::optional<std::string> const& pin,
                                  boost::optional<std::string> const& subtype);

    data::GroupRestore createGroupRestore(std::string const& restoreStatusId, std::string const& groupName,
                                          std::string const& groupUniqueName, std::uint32_t state);
    boost::optional<data::GroupRestore> readGroupRestore(std::string const& restoreStatusId);
    boost::optional<data::GroupRestore> getGroupRestoreFromUniqueName(std::string const& groupUniqueName);
    void updateGroupRestore(std::string const& restoreStatusId, std::string const& groupUniqueName);
    void updateGroupRestore(std::string const& restoreStatusId, std::uint32_t state, std::uint32_t previousState);
    void resetStalledRestores(std::uint64_t interval, std::uint32_t state);
    void listRestorableGroups(std::vector<data::GroupRestore>& out);
    void deleteGroupRestore(std::string const& restoreStatusId);
    void clearGroupRestoreTable();

    // Members marked questionable: one row per (group, PIN) at most.
    bool isGroupMemberQuestionable(std::uint32_t groupId, std::string const& pin);
    void setGroupMemberQuestionable(std::uint32_t groupId, std::string const& pin, bool questionable);
    void getQuestionableGroupMembers(std::uint32_t groupId, utils::PinSet& out);
    void removeQuestionableGroupMembers(std::uint32_t groupId);

    void addContactOutOfCoverage(std::string const& pin);
    void updateContactOutOfCoverage(std::string const& pin, bool outOfCoverage);
    // Without a PIN every row goes.
    void deleteContactOutOfCoverage(boost::optional<std::string> const& pin);
    bool getContactOutOfCoverage(std::string const& pin);
    void listOutOfCoverage(utils::PinSet& out);

private:
    core::Profile& m_profile;
    orv::db::Database& m_database;
    orv::io::Clock const& m_clock;
};

// The text with "%", "_" and "\\" escaped for ESCAPE '\\': it matches only itself in a LIKE.
std::string likeEscaped(std::string const& text);
// A LIKE pattern matching the text anywhere, with "%", "_" and "\" escaped for ESCAPE '\'.
std::string likeContaining(std::string const& text);

}  // namespace tuq::database

#endif
