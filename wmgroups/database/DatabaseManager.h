// Owner of the groups database file: schema, settings, the owning PIN check, erasing and
// rebuilding, global indicators, and the store of the persisted send queues.
#ifndef TUQ_DATABASE_DATABASEMANAGER_H
#define TUQ_DATABASE_DATABASEMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/crypto/PublicPrivateKeyPair.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupInvitationData.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/data/GroupRestore.h"
#include "wmgroups/database/DatabaseGroupTable.h"
#include "wmgroups/database/GeneralDatabase.h"
#include "wmgroups/database/InvitationDatabase.h"
#include "wmgroups/database/MemberKey.h"
#include "wmgroups/database/PersistedInterface.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/SharedDatabase.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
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

namespace tuq::sync {
class GroupSyncReceiver;
class GroupSyncSender;
}  // namespace tuq::sync

namespace tuq::database {

class DatabaseManager final : public PersistedInterface {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Table = std::shared_ptr<DatabaseGroupTable>;
    using RecordPtr = std::unique_ptr<Record>;
    // Sends a deletion of the record to the PINs, or to the group's members when the set is empty.
    using RecordSender = std::function<void(std::uint32_t groupId, std::string const& tableName, Record const& record,
                                            bool flag, utils::PinSet const& destinations)>;
    using SplatClearer = std::function<bool(boost::optional<std::string> const& groupUri)>;
    // Usage event kind, PIN, name, optional file path.
    using MetricsEmitter = std::function<void(std::uint32_t kind, orv::pin::Pin const& pin, std::string const& name,
                                              boost::optional<std::string> const& filePath)>;
    using RandomBytes = std::function<bool(std::size_t count, Bytes& out)>;
    using KeyGenerator = std::function<std::unique_ptr<crypto::PublicPrivateKeyPair>()>;
    // A record to store in a new group's transaction, with the name of its table.
    struct NewRecord {
        std::string tableName;
        Record record;
    };

    // What the root component wires in beside the file; every member may stay empty.
    struct Collaborators {
        std::string photosDirectory;
        orv::os::Permissions photoPermissions = orv::os::Permissions(0700, UINT32_MAX, UINT32_MAX);
        RecordSender recordSender;
        SplatClearer splatClearer;
        MetricsEmitter metricsEmitter;
        // Defaults to the security toolkit's generator.
        RandomBytes randomBytes;
        // Default: the service's shared generator.
        InvitationDatabase::Random invitationIds;
    };

    static constexpr std::uint32_t st_groupContactDelete = 2;

    static constexpr std::int32_t st_absentSetting = -9999;
    static constexpr std::int32_t st_ownerKey = 17;
    static constexpr std::uint32_t st_defaultFileMode = 0600;

    // Opens or creates the file (a failure throws and ends start-up), reads the settings and checks
    // that the file belongs to the profile's PIN. filePermissions is applied to the file at every
    // open; the clock stamps the records.
    DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                    bool ignoreDatabaseMismatch, orv::io::Clock clock,
                    orv::os::Permissions const& filePermissions = orv::os::Permissions(st_defaultFileMode, UINT32_MAX,
                                                                                       UINT32_MAX));
    DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                    bool ignoreDatabaseMismatch, orv::io::Clock clock, orv::os::Permissions const& filePermissions,
                    Collaborators collaborators);
    ~DatabaseManager();
    DatabaseManager(DatabaseManager const&) = delete;
    DatabaseManager& operator=(DatabaseManager const&) = delete;

    // The user's profile, which the records' readers ask whose a writer is.
    core::Profile const& profile() const { return m_profile; }

    // The 32-bit hash of the owning PIN's text, as stored under key 17.
    static std::int32_t pinHash(std::string const& pinText);

    void eraseAndRestartDatabase();

    void setSetting(std::int32_t key, std::int32_t value);
    void setProfileSettings(std::int64_t registrationId, std::string const& userName,
                            std::string const& personalMessage, std::string const& avatarHash,
                            std::string const& setupState, bool blocked);
    // The user's former PINs (key 18), as Profile::formerPinsText writes them.
    void setFormerPins(std::string const& pins);

    bool addGlobalSplat(std::string const& key, boost::optional<std::int32_t> count = boost::none);
    bool hasGlobalSplat(std::string const& key);
    std::int32_t getGlobalSplatCount(std::string const& key);
    bool removeGlobalSplat(std::string const& key);

    std::unique_ptr<orv::db::Transaction> beginTransaction();
    void commitTransaction(std::unique_ptr<orv::db::Transaction> transaction);

    std::uint32_t getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling) override;
    void addUnsentMessage(UnsentMessage const& message) override;
    bool updateUnsentMessage(UnsentMessage const& message) override;
    bool getUnsentMessages(std::string const& type, Messages& out, boost::optional<std::string> const& subtype,
                           boost::optional<std::string> const& groupServerId) override;
    bool getUnsentMessagesInState(std::string const& type, std::string const& state, Messages& out) override;
    std::unique_ptr<UnsentMessage> getUnsentMessage(std::string const& type, std::uint32_t id) override;
    bool deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow) override;
    bool replaceUnsentMessage(std::uint32_t oldId, bool deleteNow, UnsentMessage const& message) override;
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

    // Groups. createGroup raises group_error when no random bytes can be had for the unique name;
    // records are stored with the group in its one transaction.
    std::unique_ptr<data::Group> createGroup(std::string const& displayName, std::string const& description,
                                             std::int64_t availability, std::vector<NewRecord> records = {});
    std::unique_ptr<data::Group> createGroupFromUniqueName(std::string const& uniqueName,
                                                           std::string const& description, std::int64_t availability,
                                                           boost::optional<std::string> const& displayName,
                                                           std::vector<NewRecord> records = {});
    // The own keys and membership of a new group: "#DATA" KeyS and KeyE, the own "~GroupMembers" record
    // with both public keys, the own ".Admin-" record and the "#JOINTIME" record. Raises group_error
    // "cannot create keys" when a key pair cannot be made.
    static std::vector<NewRecord> ownerRecords(std::string const& ownPin,
                                               KeyGenerator const& generate = KeyGenerator());
    std::string generateUniqueDisplayName(std::string const& uniqueName);
    std::unique_ptr<data::Group> getGroup(std::uint32_t groupId);
    std::unique_ptr<data::Group> getGroup(std::string const& uniqueName);
    // As getGroup, but a store that fails to read raises orv::db::db_error rather than giving null:
    // for a receiver that must tell a group it lacks from a store that fails.
    std::unique_ptr<data::Group> findGroup(std::string const& uniqueName);
    std::unique_ptr<data::Group> getGroupByServerId(std::string const& serverGroupId);
    bool readGroups(std::vector<std::unique_ptr<data::Group>>& out);
    bool readGroupIds(std::vector<std::uint32_t>& out);
    std::uint32_t getNumberOfGroups();
    boost::optional<std::string> getGroupName(std::uint32_t groupId);
    bool updateGroup(std::uint32_t groupId, boost::optional<std::string> const& description,
                     boost::optional<std::int64_t> availability);
    bool deleteGroup(data::Group const& group, bool notifyMembers);
    std::uint64_t getLatestGroupUpdateTimestamp(std::uint32_t groupId);

    // Tables.
    Table createTable(std::uint32_t groupId, std::string const& name, bool ownTransaction);
    Table getTable(std::uint32_t groupId, std::string const& name);
    Table getTable(std::uint32_t groupId, std::uint32_t tableId, boost::optional<std::string> const& name);
    bool findTableId(std::uint32_t groupId, std::string const& name, std::uint32_t& tableId);
    std::uint32_t getTableId(std::uint32_t groupId, std::string const& name);
    bool findTableName(std::uint32_t groupId, std::uint32_t tableId, std::string& name);
    bool findTablesLike(std::uint32_t groupId, std::string const& pattern, SharedDatabase::TableList& out);
    bool tableExists(std::uint32_t groupId, std::string const& name);
    std::int64_t getTableSize(std::uint32_t groupId, std::uint32_t tableId);
    bool clearGroupTable(std::uint32_t groupId, std::uint32_t tableId);
    bool clearGroupTable(std::uint32_t groupId, std::string const& name);
    bool deleteGroupTable(std::uint32_t groupId, std::string const& name);

    // Records.
    RecordPtr getRecord(std::uint32_t groupId, std::string const& tableName, std::string const& key);
    RecordPtr getRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key);
    void getRecords(std::uint32_t groupId, std::string const& tableName, std::vector<RecordPtr>& out);
    RecordPtr getLatestMsgRecord(std::uint32_t groupId, std::uint32_t tableId);
    bool deleteRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key);
    bool deleteOlderRecords(std::uint32_t groupId, std::string const& tableName, std::uint64_t time);
    bool deleteExpiredMessages(std::uint32_t groupId, std::uint32_t tableId, std::uint64_t time);
    orv::pin::Pin findRecordCreatorPin(std::uint32_t groupId, std::uint32_t tableId, std::string const& key,
                                       std::uint64_t* time = nullptr);
    orv::pin::Pin findRecordCreatorPin(std::uint32_t groupId, std::string const& tableName, std::string const& key);
    // The conversation's deletion mark ".Epoch".
    bool deleteConversationEpoch(std::uint32_t groupId, std::string const& conversationId);

    // Members, administrators and member keys.
    std::unique_ptr<data::GroupMember> addGroupMemberKey(data::Group const& group, data::Contact const& contact);
    std::unique_ptr<data::GroupMember> deleteGroupMember(data::Group const& group, orv::pin::Pin const& pin);
    bool listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out);
    bool isMemberInGroup(std::uint32_t groupId, orv::pin::Pin const& pin, bool requireRegistrationId);
    bool isMemberAdmin(std::uint32_t groupId, orv::pin::Pin const& pin);
    std::int64_t getNumAdmins(std::uint32_t groupId);
    std::unique_ptr<MemberKey> getMemberKey(std::uint32_t groupId, orv::pin::Pin const& pin);
    // As getMemberKey; a store that fails to read raises, as findGroup.
    std::unique_ptr<MemberKey> findMemberKey(std::uint32_t groupId, orv::pin::Pin const& pin);
    bool getMemberKeys(std::uint32_t groupId, std::map<orv::pin::Pin, std::shared_ptr<MemberKey>>& out);
    bool readMemberPrivateVerificationKey(std::uint32_t groupId, Bytes& out);
    std::uint64_t getSelfJoinTimeForGroup(std::uint32_t groupId);
    void setSelfJoinTimeForGroup(std::uint32_t groupId);
    void deleteMemberInfoTempName(orv::pin::Pin const& pin, std::uint32_t groupId);
    orv::pin::Pin findPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId);
    // The member's registration id from her "/R" record; 0 when she has none.
    std::uint64_t getMemberRegistrationId(std::uint32_t groupId, orv::pin::Pin const& pin);
    // As findPinByRegistrationId, among the PINs other than `except`.
    orv::pin::Pin findOtherPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId,
                                               orv::pin::Pin const& except);
    // A PIN that left the group keeps its registration id on this phone alone, never as a member:
    // the PIN its member comes back with is tied to it. These raise orv::db::db_error, for the
    // caller's transaction; the table is made by keepFormerRegistration's caller.
    void keepFormerRegistration(std::uint32_t groupId, orv::pin::Pin const& pin, std::uint64_t registrationId);
    // The PIN that left with the registration id; the zero PIN when none did.
    orv::pin::Pin findFormerPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId);
    void forgetFormerRegistration(std::uint32_t groupId, orv::pin::Pin const& pin);
    void getAvatarByPin(orv::pin::Pin const& pin, Bytes& out);

    // Contacts: the members of all groups.
    bool listContacts(std::vector<data::Contact>& out, boost::optional<utils::PinSet> const& restriction,
                      bool includeNonMembers);
    std::unique_ptr<data::Contact> getContact(orv::pin::Pin const& pin);
    std::string getContactNameFromPin(orv::pin::Pin const& pin);
    // As getContactNameFromPin, and for a PIN that is no longer a member the name it had as one.
    std::string getMemberNameFromPin(orv::pin::Pin const& pin);

    // Questionable members and out-of-coverage contacts.
    void setGroupMemberQuestionable(std::uint32_t groupId, orv::pin::Pin const& pin, bool questionable);
    bool isGroupMemberQuestionable(std::uint32_t groupId, orv::pin::Pin const& pin);
    bool getQuestionableGroupMembers(std::uint32_t groupId, utils::PinSet& out);
    void removeQuestionableGroupMembers(std::uint32_t groupId);
    void addContactOutOfCoverage(orv::pin::Pin const& pin);
    void updateContactOutOfCoverage(orv::pin::Pin const& pin, bool outOfCoverage);
    void deleteContactOutOfCoverage(boost::optional<orv::pin::Pin> const& pin);
    // Database errors pass to the caller.
    bool getContactOutOfCoverage(orv::pin::Pin const& pin);

    // New-content indicators ("#SPLAT" records keyed by URI) and hellos ("#HELLO" records by PIN).
    bool addNotification(std::string const& uri, std::uint32_t groupId);
    bool getNotification(std::string const& uri, std::uint32_t groupId);
    // With a suffix, every key that starts with the URI and matches the LIKE suffix.
    bool deleteNotification(std::string const& uri, std::uint32_t groupId,
                            boost::optional<std::string> const& suffix = boost::none);
    bool hasGroupNotifications(std::string const& pattern);
    bool hasGroupNotifications(std::uint32_t groupId, std::string const& pattern);
    bool hasGroupNotifications(std::uint32_t groupId);
    bool hasGroupConversationNotifications(std::uint32_t groupId);
    bool hasGroupCalendarNotifications(std::uint32_t groupId);
    bool hasGroupListNotifications(std::uint32_t groupId);
    bool hasGroupPictureNotifications(std::uint32_t groupId);
    bool hasInvitationNotifications(boost::optional<std::string> const& groupUri);
    bool addHello(orv::pin::Pin const& pin, std::uint32_t groupId);
    bool getHello(orv::pin::Pin const& pin, std::uint32_t groupId);
    bool deleteHello(orv::pin::Pin const& pin, std::uint32_t groupId);

    // Group updates ("#UPDATES": key and encoded update) and pictures.
    bool addUpdate(std::uint32_t groupId, std::string const& key, Bytes const& encoded);
    bool updateGroupUpdateItem(std::string const& key, Bytes const& encoded, std::uint32_t groupId);
    // The decoder receives the records newest first and keeps what it decodes; newestTime is the
    // time of the newest decoded update, 0 when none.
    bool getGroupUpdates(std::uint32_t groupId, SharedDatabase::UpdateDecoder const& decode, std::uint32_t limit,
                         std::uint64_t& newestTime);
    // Which "#UPDATES" records count as updates; by default every record does.
    void setUpdateDecoder(SharedDatabase::UpdateDecoder decoder) { m_updateDecoder = std::move(decoder); }
    bool listAllPictureTimestamps(std::uint32_t groupId, SharedDatabase::KeyTimes& out);
    bool getOldPicturesIfAtLimit(std::uint32_t groupId, SharedDatabase::KeyTimes& out, std::int32_t maxPictures);
    bool findLastCommentTimestamp(std::uint32_t groupId, std::uint64_t pictureTime, std::uint64_t& time,
                                  std::string& text);
    std::string getPictureFileId(std::uint32_t groupId, std::uint64_t pictureTime);
    std::string getPictureCaption(std::uint32_t groupId, std::uint64_t pictureTime);
    void getPictureContent(std::uint32_t groupId, std::uint64_t pictureTime, Bytes& out);

    // Invitations.
    bool addGroupInvitation(data::GroupInvitationData const& invitation);
    bool updateGroupInvitation(data::GroupInvitationData const& invitation);
    bool updateGroupInvitationNumberOfTries(data::GroupInvitationData const& invitation);
    bool removeGroupInvitation(std::uint16_t invitationId);
    bool getReceivedGroupInvitations(InvitationDatabase::Invitations& out);
    bool getSentInvitationRecords(InvitationDatabase::Invitations& out, boost::optional<std::string> const& groupUri);
    std::uint16_t generateInvitationId();
    InvitationDatabase::Invitation getGroupInvitationbyId(std::uint16_t invitationId);
    InvitationDatabase::Invitation getGroupSentInvitationbyId(std::uint16_t invitationId);
    InvitationDatabase::Invitation getGroupInvitationByGroupName(std::string const& groupName, bool restoreOnly);
    InvitationDatabase::Invitation getGroupInvitationSentByParentId(std::uint16_t parentId, std::string const& invitee);

    orv::db::Database& database() { return *m_database; }
    SharedDatabase& shared() { return *m_shared; }
    std::string const& path() const { return m_path; }

private:
    friend class DatabaseManagerTestPeer;

    // The group sync's own record writes.
    friend class sync::GroupSyncReceiver;
    friend class sync::GroupSyncSender;
    bool prv_updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record);
    bool prv_createRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record);
    void prv_openDatabase();
    void prv_readSettings();
    void prv_checkDatabaseOwnership();
    void prv_setSetting(std::int32_t key, std::string const& value);
    std::int32_t prv_getSetting(std::int32_t key) const;
    std::unique_ptr<data::Group> prv_createGroup(std::string const& uniqueName, std::string const& displayName,
                                                 std::string const& description, std::int64_t availability,
                                                 std::vector<NewRecord>& records);
    bool prv_hasNotifications(std::string const& text, std::uint32_t groupId, std::string const& pattern,
                              boost::optional<std::string> const& exclude = boost::none);
    std::string prv_pictureText(std::string const& table, std::uint32_t groupId, std::uint64_t pictureTime);

    utils::ServiceProfiler m_profiler;
    core::Profile& m_profile;
    std::string m_path;
    orv::db::Sqlite3& m_sqlite;
    bool m_ignoreDatabaseMismatch;
    orv::os::Permissions m_filePermissions;
    orv::io::Clock const m_clock;
    std::unique_ptr<GeneralDatabase::Settings> m_settings;
    std::unique_ptr<orv::db::Database> m_database;
    Collaborators m_collaborators;
    SharedDatabase::UpdateDecoder m_updateDecoder;
    std::unique_ptr<GeneralDatabase> m_general;
    std::unique_ptr<InvitationDatabase> m_invitations;
    std::unique_ptr<SharedDatabase> m_shared;
};

}  // namespace tuq::database

#endif
