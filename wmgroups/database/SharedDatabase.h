// Every statement on the replicated group content: the table index with its id cache, the records,
// the Groups rows, members, administrators and member keys. Database errors propagate; the database
// manager's operations catch and log them. Outside texts (keys, names, PINs, patterns) are always
// bound, never written into a statement.
#ifndef TUQ_DATABASE_SHAREDDATABASE_H
#define TUQ_DATABASE_SHAREDDATABASE_H

#include "runtime/io/Clock.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/database/DatabaseGroupTable.h"
#include "wmgroups/database/MemberKey.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/TableStore.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::db {
class Database;
}
namespace tuq::core {
struct Profile;
}

namespace tuq::database {

class DatabaseManager;
class GeneralDatabase;

class SharedDatabase final : public TableStore {
public:
    using Bytes = std::vector<std::uint8_t>;
    using RecordPtr = std::unique_ptr<Record>;
    using TableList = std::vector<std::pair<std::string, std::uint32_t>>;
    using KeyTimes = std::vector<std::pair<std::string, std::uint64_t>>;
    // Decodes one "#UPDATES" record into the caller's list; false when it cannot be decoded.
    using UpdateDecoder = std::function<bool(Record const& record)>;

    // The clock outlives the database.
    SharedDatabase(DatabaseManager& owner, core::Profile const& profile, std::string avatarDirectory,
                   orv::os::Permissions const& permissions, orv::db::Database& database, GeneralDatabase& general,
                   orv::io::Clock const& clock);
    SharedDatabase(SharedDatabase const&) = delete;
    SharedDatabase& operator=(SharedDatabase const&) = delete;

    // Table index.
    std::uint32_t findTableId(std::uint32_t groupId, std::string const& name) override {
        return findTableId(groupId, name, false);
    }
    std::uint32_t findTableId(std::uint32_t groupId, std::string const& name, bool noThrow);
    std::uint32_t getTableId(std::uint32_t groupId, std::string const& name);
    std::string findTableName(std::uint32_t groupId, std::uint32_t tableId);
    bool tableExists(std::uint32_t groupId, std::string const& name);
    std::unique_ptr<DatabaseGroupTable> createTable(std::uint32_t groupId, std::string const& name, bool inTransaction);
    std::unique_ptr<DatabaseGroupTable> readTable(std::uint32_t groupId, std::uint32_t tableId,
                                                  boost::optional<std::string> const& name);
    std::unique_ptr<DatabaseGroupTable> readTable(std::uint32_t groupId, std::string const& name);
    void findTablesLike(std::uint32_t groupId, std::string const& pattern, TableList& out);
    void getTableIdsByName(std::string const& name, std::vector<std::uint32_t>& out);
    void deleteGroupTable(std::uint32_t groupId, std::uint32_t tableId);
    void deleteGroupTables(std::uint32_t groupId);
    // After a rolled-back transaction: the ids it cached may name tables that do not exist.
    void forgetCachedTableIds(std::uint32_t groupId) { prv_removeTableIdFromCache(groupId, 0); }
    // The ids cached inside a transaction hold only once it committed; those of a transaction that
    // ended otherwise are dropped at the next lookup.
    void confirmCachedTableIds() { m_tentativeIds.clear(); }

    // Records.
    orv::db::Database& database() override { return m_database; }
    void insertRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) override;
    void updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) override;
    void insertRecord(std::uint32_t groupId, std::string const& name, Record& record);
    void updateRecord(std::uint32_t groupId, std::string const& name, Record& record);
    // Raises db_error "Cannot find record".
    RecordPtr getRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key);
    RecordPtr getRecord(std::uint32_t groupId, std::string const& name, std::string const& key);
    // As getRecord, but null for a record that is not there (an error of the store still throws).
    RecordPtr findRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key);
    void getRecords(std::uint32_t groupId, std::string const& name, std::vector<RecordPtr>& out);
    RecordPtr getLatestMsgRecord(std::uint32_t groupId, std::uint32_t tableId);
    // The stored record's creator (zero when none), and its time into *time when given.
    orv::pin::Pin findRecordCreatorPin(std::uint32_t groupId, std::uint32_t tableId, std::string const& key,
                                       std::uint64_t* time = nullptr);
    std::uint32_t getTableSize(std::uint32_t groupId, std::uint32_t tableId);
    void findTablesWithRecordValue(std::string const& key, std::string const& value,
                                   std::vector<std::pair<std::uint32_t, std::uint32_t>>& out);
    // With a suffix, every key that starts with key followed by what the LIKE suffix matches.
    void deleteRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key,
                      boost::optional<std::string> const& suffix = boost::none);
    void deleteRecord(std::uint32_t groupId, std::string const& name, std::string const& key,
                      boost::optional<std::string> const& suffix = boost::none);
    void clearGroupTable(std::uint32_t groupId, std::uint32_t tableId);
    void deleteGroupRecords(std::uint32_t groupId);
    void deleteOlderRecords(std::uint32_t groupId, std::string const& name, std::uint64_t time);
    void deleteExpiredMessages(std::uint32_t groupId, std::uint32_t tableId, std::uint64_t time);

    // Notifications, updates, join time.
    bool hasNotifications(std::string const& pattern, boost::optional<std::uint32_t> groupId,
                          boost::optional<std::string> const& exclude);
    std::uint64_t getSelfJoinTimeForGroup(std::uint32_t groupId);
    std::uint64_t getUpdates(std::uint32_t groupId, UpdateDecoder const& decode, boost::optional<std::uint32_t> limit,
                             boost::optional<std::uint32_t> n);
    std::uint64_t getLatestGroupUpdateTimestamp(std::uint32_t groupId, UpdateDecoder const& decode);

    // Pictures.
    void listAllPictureTimestamps(std::uint32_t groupId, KeyTimes& out);
    void getOldPicturesIfAtLimit(std::uint32_t groupId, KeyTimes& out, std::int32_t maxPictures);
    bool findLastCommentTimestamp(std::uint32_t groupId, std::uint64_t pictureTime, std::uint64_t& time,
                                  std::string& text);

    // Groups rows.
    std::unique_ptr<data::Group> createGroup(std::string const& uniqueName, std::string const& displayName,
                                             std::string const& description, std::int64_t availability);
    std::unique_ptr<data::Group> readGroup(std::string const& uniqueName);
    std::unique_ptr<data::Group> readGroup(std::uint32_t id);
    void readGroups(std::vector<std::unique_ptr<data::Group>>& out);
    void updateGroup(std::uint32_t groupId, boost::optional<std::string> const& description,
                     boost::optional<std::int64_t> availability);
    void deleteGroup(std::uint32_t groupId);
    boost::optional<std::string> getGroupName(std::uint32_t groupId);
    void getGroupIds(std::vector<std::uint32_t>& out);
    std::uint32_t getNumberOfGroups();
    std::string generateUniqueDisplayName(std::string const& name);

    // Members and administrators.
    bool isMemberInGroup(std::uint32_t groupId, std::string const& pin, bool requireR);
    bool isMemberAdmin(std::uint32_t groupId, std::string const& pin);
    std::uint32_t getNumAdmins(std::uint32_t groupId);
    void listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out);
    void getAvatarByPin(std::string const& pin, Bytes& out);
    void listContacts(boost::optional<utils::PinSet> const& restriction, std::vector<data::Contact>& out,
                      bool includeNonMembers);

    // Member keys: 0x01, the verification key, 0x02, the encryption key, each with a base-128 length.
    static Bytes encodeMemberKeys(Bytes const& verificationKey, Bytes const& encryptionKey);
    static std::unique_ptr<MemberKey> constructMemberKeys(Record const& record);
    std::unique_ptr<MemberKey> getMemberKey(std::uint32_t groupId, std::string const& pin);
    void getMemberKeys(std::uint32_t groupId, std::map<orv::pin::Pin, std::shared_ptr<MemberKey>>& out);
    bool readMemberPrivateVerificationKey(std::uint32_t groupId, Bytes& out);

private:
    std::uint32_t prv_getCachedTableId(std::uint32_t groupId, std::string const& name);
    void prv_dropRolledBackIds();
    void prv_cacheTableId(std::uint32_t groupId, std::uint32_t tableId, std::string const& name);
    void prv_removeTableIdFromCache(std::uint32_t groupId, std::uint32_t tableId);
    void prv_writeRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record, bool update);

    utils::ServiceProfiler m_profiler;
    DatabaseManager& m_owner;
    core::Profile const& m_profile;
    std::string m_avatarDirectory;
    orv::os::Permissions m_permissions;
    orv::db::Database& m_database;
    GeneralDatabase& m_general;
    orv::io::Clock const& m_clock;
    std::map<std::string, std::uint32_t> m_tableIds;
    std::vector<std::string> m_tentativeIds;
};

}  // namespace tuq::database

#endif
