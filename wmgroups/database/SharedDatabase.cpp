#include "wmgroups/database/SharedDatabase.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/ContactLister.h"
#include "wmgroups/database/GeneralDatabase.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/print.h"

#include <cerrno>
#include <cstdlib>
#include <set>

namespace tuq::database {

namespace {

char const st_tag[] = "TUQ::database::SharedDatabase";
char const st_recordColumns[] =
    "select Time, TimeReceived, Deleted, PinAuthor, PinCreator, Key, Value from TUQRecords ";
char const st_groupColumns[] = "select Id, UniqueName, DisplayName, Description, Availability from Groups ";
std::uint32_t constexpr st_memberInfoId = 1;
std::uint32_t constexpr st_adminId = 3;
std::uint32_t constexpr st_groupMembersId = 4;
std::uint32_t constexpr st_splatId = 5;

using orv::db::CachedStatement;
using orv::db::Executor;
using orv::db::Statement;
using utils::escaped;

std::string cacheKey(std::uint32_t groupId, std::string const& name) { return std::to_string(groupId) + "|" + name; }

// An unsigned 64-bit decimal, or 0.
std::uint64_t toUInt64(std::string const& text) {
    if (text.empty() || text.size() > 20) return 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
    }
    errno = 0;
    unsigned long long const value = std::strtoull(text.c_str(), nullptr, 10);
    return errno ? 0 : value;
}

std::unique_ptr<data::Group> readGroupRow(DatabaseManager& owner, core::Profile const& profile, Executor& executor) {
    std::uint32_t const id = executor.getUInt();
    std::string uniqueName = executor.getString();
    std::string displayName = executor.getString();
    std::string description = executor.getString();
    auto const availability = static_cast<std::int32_t>(executor.getInt64());
    ORV_LOG(7) << st_tag << ": prv_readGroupInternal: Group id=" << id << " name=" << escaped(displayName);
    return std::make_unique<data::Group>(owner, profile.m_pin, id, std::move(uniqueName), std::move(displayName),
                                         std::move(description), availability);
}

}  // namespace

SharedDatabase::SharedDatabase(DatabaseManager& owner, core::Profile const& profile, std::string avatarDirectory,
                               orv::os::Permissions const& permissions, orv::db::Database& database,
                               GeneralDatabase& general, orv::io::Clock const& clock)
    : m_profiler("SharedDatabase", false, clock),
      m_owner(owner),
      m_profile(profile),
      m_avatarDirectory(std::move(avatarDirectory)),
      m_permissions(permissions),
      m_database(database),
      m_general(general),
      m_clock(clock) {
    // A contact's member rows of every group in one index range instead of a scan of every record
    // of every group, as each delivery report and each message changed a member's coverage. Only the
    // queries by table and key without a group use it. Not a schema version: an index changes no
    // stored row, and a file of any version gains it here on its next open.
    orv::db::Statement contactIndex(m_database,
                                    "create index if not exists TUQRecords_IX1 on TUQRecords (TableId, Key);");
    orv::db::Executor(contactIndex).run();
    // A table's newest record (a chat's latest message, read for every message a chat sends or
    // receives) by one index step instead of a sort of the whole table. Ties keep the key order the
    // sort gave them.
    orv::db::Statement latestIndex(
        m_database, "create index if not exists TUQRecords_IX2 on TUQRecords (GroupId, TableId, Time desc, Key);");
    orv::db::Executor(latestIndex).run();
    m_profiler.report("ready");
}

void SharedDatabase::prv_dropRolledBackIds() {
    if (m_tentativeIds.empty() || !m_database.isAutocommit()) return;
    for (std::string const& key : m_tentativeIds) m_tableIds.erase(key);
    m_tentativeIds.clear();
}

std::uint32_t SharedDatabase::prv_getCachedTableId(std::uint32_t groupId, std::string const& name) {
    prv_dropRolledBackIds();
    auto const found = m_tableIds.find(cacheKey(groupId, name));
    if (found == m_tableIds.end()) {
        ORV_LOG(7) << st_tag
                   << "::prv_getCachedTableId: table id not found for table: " << escaped(cacheKey(groupId, name));
        return 0;
    }
    ORV_LOG(7) << st_tag << "::prv_getCachedTableId group " << groupId << " table " << escaped(name) << " result "
               << found->second;
    return found->second;
}

void SharedDatabase::prv_cacheTableId(std::uint32_t groupId, std::uint32_t tableId, std::string const& name) {
    ORV_LOG(7) << st_tag << "::prv_cacheTableId group " << groupId << " table " << escaped(name) << " table id "
               << tableId;
    prv_dropRolledBackIds();
    std::string key = cacheKey(groupId, name);
    if (m_tableIds.emplace(key, tableId).second && !m_database.isAutocommit()) m_tentativeIds.push_back(std::move(key));
}

void SharedDatabase::prv_removeTableIdFromCache(std::uint32_t groupId, std::uint32_t tableId) {
    for (auto entry = m_tableIds.begin(); entry != m_tableIds.end();) {
        std::string const group = entry->first.substr(0, entry->first.find('|'));
        std::uint64_t const entryGroup = toUInt64(group);
        if (entryGroup == groupId && (tableId == 0 || entry->second == tableId)) {
            ORV_LOG(7) << st_tag << "::prv_removeTableIdFromCache group " << groupId << " table " << entry->second;
            entry = m_tableIds.erase(entry);
        } else {
            ++entry;
        }
    }
}

std::uint32_t SharedDatabase::findTableId(std::uint32_t groupId, std::string const& name, bool noThrow) {
    if (std::uint32_t const cached = prv_getCachedTableId(groupId, name)) return cached;
    if (auto fixed = fixedTableId(name)) return *fixed;
    CachedStatement statement(m_database,
                              "select TableId from TUQTableIndex where GroupId = @groupId and Name = @tableName;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindString("@tableName", name);
    if (executor.nextRow()) {
        std::uint32_t const id = executor.getUInt();
        prv_cacheTableId(groupId, id, name);
        return id;
    }
    ORV_LOG(6) << st_tag << "::findTableId"
               << ": Cannot find table id for groupId=" << groupId << " and tableName=" << escaped(name);
    if (noThrow) return 0;
    throw orv::db::db_error("Cannot find table name");
}

std::uint32_t SharedDatabase::getTableId(std::uint32_t groupId, std::string const& name) {
    CachedStatement statement(m_database,
                              "select TableId from TUQTableIndex where (GroupId = @groupId and Name = @name);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindString("@name", name);
    return executor.nextRow() ? executor.getUInt() : utils::Const::InvalidTableId;
}

std::string SharedDatabase::findTableName(std::uint32_t groupId, std::uint32_t tableId) {
    switch (tableId) {
    case st_adminId: return GroupTableName::Admin;
    case st_groupMembersId: return GroupTableName::GroupMembers;
    case st_memberInfoId: return GroupTableName::MemberInfo;
    case st_splatId: return GroupTableName::InternalSplat;
    default: break;
    }
    CachedStatement statement(m_database,
                              "select Name from TUQTableIndex where GroupId = @groupId and TableId = @tableId;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    if (!executor.nextRow()) {
        ORV_LOG(2) << st_tag << "::findTableName"
                   << ": Cannot find table name for groupId=" << groupId << " and tableId=" << tableId;
        throw orv::db::db_error("Cannot find table name");
    }
    return executor.getString();
}

bool SharedDatabase::tableExists(std::uint32_t groupId, std::string const& name) {
    if (prv_getCachedTableId(groupId, name) != 0) return true;
    CachedStatement statement(m_database,
                              "select GroupId from TUQTableIndex where (GroupId = @groupId) and (Name = @name);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindString("@name", name);
    return executor.nextRow();
}

std::unique_ptr<DatabaseGroupTable> SharedDatabase::createTable(std::uint32_t groupId, std::string const& name,
                                                                bool inTransaction) {
    ORV_LOG(6) << st_tag << "::createTable(groupId=" << groupId << ", table=" << escaped(name) << ")";
    std::unique_ptr<orv::db::Transaction> transaction;
    if (inTransaction) transaction = std::make_unique<orv::db::Transaction>(m_database);
    auto table = std::make_unique<DatabaseGroupTable>(*this, groupId, name);
    if (transaction) transaction->commit();
    prv_cacheTableId(groupId, table->tableId(), name);
    return table;
}

std::unique_ptr<DatabaseGroupTable> SharedDatabase::readTable(std::uint32_t groupId, std::uint32_t tableId,
                                                              boost::optional<std::string> const& name) {
    ORV_LOG(6) << st_tag << "::readTable(groupId=" << groupId << ", tableId=" << tableId
               << ", name=" << escaped(name ? *name : std::string()) << ")";
    return std::make_unique<DatabaseGroupTable>(*this, groupId, tableId, name);
}

std::unique_ptr<DatabaseGroupTable> SharedDatabase::readTable(std::uint32_t groupId, std::string const& name) {
    ORV_LOG(6) << st_tag << "::readTable(groupId=" << groupId << ", table=" << escaped(name) << ")";
    std::uint32_t tableId = 0;
    {
        CachedStatement statement(m_database,
                                  "select TableId from TUQTableIndex where (GroupId = @groupId and Name = @name);");
        Executor executor(statement);
        executor.bindUInt("@groupId", groupId).bindString("@name", name);
        if (!executor.nextRow()) return nullptr;
        tableId = executor.getUInt();
    }
    return std::make_unique<DatabaseGroupTable>(*this, groupId, tableId, name);
}

void SharedDatabase::findTablesLike(std::uint32_t groupId, std::string const& pattern, TableList& out) {
    CachedStatement statement(
        m_database,
        "select Name, TableId from TUQTableIndex where (GroupId = @groupId and Name like @name escape "
        "'\\');");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindString("@name", pattern);
    while (executor.nextRow()) {
        std::string name = executor.getString();
        out.emplace_back(std::move(name), executor.getUInt());
    }
}

void SharedDatabase::getTableIdsByName(std::string const& name, std::vector<std::uint32_t>& out) {
    CachedStatement statement(m_database, "select TableId from TUQTableIndex where Name = @tableName;");
    Executor executor(statement);
    executor.bindString("@tableName", name);
    while (executor.nextRow()) out.push_back(executor.getUInt());
}

void SharedDatabase::deleteGroupTable(std::uint32_t groupId, std::uint32_t tableId) {
    CachedStatement statement(m_database,
                              "delete from TUQTableIndex where (GroupId = @groupId and TableId = @tableId);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    executor.run();
    prv_removeTableIdFromCache(groupId, tableId);
}

void SharedDatabase::deleteGroupTables(std::uint32_t groupId) {
    CachedStatement statement(m_database, "delete from TUQTableIndex where (GroupId = @groupId);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId);
    executor.run();
    prv_removeTableIdFromCache(groupId, 0);
}

void SharedDatabase::prv_writeRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record, bool update) {
    record.setPinsIfZero(orv::pin::Pin(m_profile.m_pin));
    CachedStatement statement(
        m_database,
        update ? "update TUQRecords set Time=@time, TimeReceived=@timeReceived, Deleted=@deleted, PinAuthor=@pinA, "
                 "PinCreator=@pinC, Value=@value where Key=@key and GroupId=@groupId and TableId=@tableId;"
               : "insert into TUQRecords (GroupId, TableId, Time, TimeReceived, Deleted, PinAuthor, PinCreator, Key, "
                 "Value) values (@groupId, @tableId, @time, @timeReceived, @deleted, @pinA, @pinC, @key, @value);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    if (record.time == 0) record.time = m_clock.milliseconds();
    ORV_LOG(6) << st_tag << "::prv_writeRecord: writing gid=" << groupId << " tid=" << tableId
               << " key=" << escaped(record.key) << " at " << record.time;
    record.bindAndRun(executor);
}

void SharedDatabase::insertRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) {
    prv_writeRecord(groupId, tableId, record, false);
}

void SharedDatabase::updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) {
    prv_writeRecord(groupId, tableId, record, true);
}

void SharedDatabase::insertRecord(std::uint32_t groupId, std::string const& name, Record& record) {
    prv_writeRecord(groupId, findTableId(groupId, name, false), record, false);
}

void SharedDatabase::updateRecord(std::uint32_t groupId, std::string const& name, Record& record) {
    prv_writeRecord(groupId, findTableId(groupId, name, false), record, true);
}

SharedDatabase::RecordPtr SharedDatabase::getRecord(std::uint32_t groupId, std::uint32_t tableId,
                                                    std::string const& key) {
    RecordPtr record = findRecord(groupId, tableId, key);
    if (!record) {
        ORV_LOG(6) << st_tag << "::getRecord: Cannot find record with groupId=" << groupId << " tableId=" << tableId
                   << " and key=" << escaped(key);
        throw orv::db::db_error("Cannot find record");
    }
    return record;
}

SharedDatabase::RecordPtr SharedDatabase::findRecord(std::uint32_t groupId, std::uint32_t tableId,
                                                     std::string const& key) {
    CachedStatement statement(
        m_database, std::string(st_recordColumns) + "where GroupId=@groupId and TableId=@tableId and Key=@key;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId).bindString("@key", key);
    if (!executor.nextRow()) return nullptr;
    return std::make_unique<Record>(executor, true);
}

SharedDatabase::RecordPtr SharedDatabase::getRecord(std::uint32_t groupId, std::string const& name,
                                                    std::string const& key) {
    return getRecord(groupId, findTableId(groupId, name, false), key);
}

void SharedDatabase::getRecords(std::uint32_t groupId, std::string const& name, std::vector<RecordPtr>& out) {
    std::uint32_t const tableId = findTableId(groupId, name, false);
    CachedStatement statement(m_database,
                              std::string(st_recordColumns) + "where GroupId=@groupId and TableId=@tableId;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    while (executor.nextRow()) out.push_back(std::make_unique<Record>(executor, true));
}

SharedDatabase::RecordPtr SharedDatabase::getLatestMsgRecord(std::uint32_t groupId, std::uint32_t tableId) {
    CachedStatement statement(
        m_database,
        std::string(st_recordColumns) + "where GroupId=@groupId and TableId=@tableId order by Time desc, Key limit 1;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::getLatestMsgRecord: Cannot find record with groupId=" << groupId
                   << " tableId=" << tableId;
        return nullptr;
    }
    return std::make_unique<Record>(executor, true);
}

orv::pin::Pin SharedDatabase::findRecordCreatorPin(std::uint32_t groupId, std::uint32_t tableId, std::string const& key,
                                                   std::uint64_t* time) {
    CachedStatement statement(
        m_database, "select PinCreator, Time from TUQRecords where GroupId=@id and TableId=@tableid and Key=@key;");
    Executor executor(statement);
    executor.bindUInt("@id", groupId).bindUInt("@tableid", tableId).bindString("@key", key);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::findRecordCreatorPin: Cannot find record with groupId=" << groupId
                   << " tableId=" << tableId << " key=" << escaped(key);
        return orv::pin::Pin::m_zero;
    }
    orv::pin::Pin const creator = utils::pin::fromString(executor.getString());
    if (time) *time = executor.getUInt64();
    return creator;
}

std::uint32_t SharedDatabase::getTableSize(std::uint32_t groupId, std::uint32_t tableId) {
    ORV_LOG(7) << st_tag << "::getTableSize gid=" << groupId << " tid=" << tableId;
    CachedStatement statement(m_database,
                              "select count(*) from TuqRecords where groupId=@groupId and tableId=@tableId;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    if (!executor.nextRow()) throw orv::db::db_error("Cannot find size of table");
    return executor.getUInt();
}

void SharedDatabase::findTablesWithRecordValue(std::string const& key, std::string const& value,
                                               std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    {
        CachedStatement statement(m_database, "select GroupId, TableId from TUQRecords where Key=@key;");
        Executor executor(statement);
        executor.bindString("@key", key);
        while (executor.nextRow()) {
            std::uint32_t const groupId = executor.getUInt();
            pairs.emplace_back(groupId, executor.getUInt());
        }
    }
    for (auto const& pair : pairs) {
        RecordPtr const record = getRecord(pair.first, pair.second, key);
        if ((record->m_string ? *record->m_string : std::string()) == value) out.push_back(pair);
    }
}

void SharedDatabase::deleteRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key,
                                  boost::optional<std::string> const& suffix) {
    // The key is matched literally; only the caller's suffix may hold wildcards.
    CachedStatement statement(m_database,
                              std::string("delete from TUQRecords where (GroupId = @groupId) and (TableId = "
                                          "@tableId)") +
                                  (suffix ? " and (Key LIKE @pattern escape '\\');" : " and (Key = @key);"));
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    if (suffix)
        executor.bindString("@pattern", likeEscaped(key) + *suffix);
    else
        executor.bindString("@key", key);
    executor.run();
    ORV_LOG(7) << st_tag << "::deleteRecord: group=" << groupId << " tableId=" << tableId << " key=" << escaped(key);
}

void SharedDatabase::deleteRecord(std::uint32_t groupId, std::string const& name, std::string const& key,
                                  boost::optional<std::string> const& suffix) {
    deleteRecord(groupId, findTableId(groupId, name, false), key, suffix);
}

void SharedDatabase::clearGroupTable(std::uint32_t groupId, std::uint32_t tableId) {
    CachedStatement statement(m_database,
                              "delete from TUQRecords where (GroupId = @groupId) and (TableId = @tableId);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    executor.run();
}

void SharedDatabase::deleteGroupRecords(std::uint32_t groupId) {
    CachedStatement statement(m_database, "delete from TUQRecords where (GroupId = @groupId);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId);
    executor.run();
}

void SharedDatabase::deleteOlderRecords(std::uint32_t groupId, std::string const& name, std::uint64_t time) {
    std::uint32_t const tableId = getTableId(groupId, name);
    CachedStatement statement(
        m_database, "delete from TUQRecords where (GroupId = @groupId) and (TableId = @tableId) and (Time < @time);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId).bindUInt64("@time", time);
    executor.run();
}

void SharedDatabase::deleteExpiredMessages(std::uint32_t groupId, std::uint32_t tableId, std::uint64_t time) {
    CachedStatement statement(m_database,
                              "delete from TUQRecords where GroupId=@groupId and TableId=@tableId and Time<@time;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId).bindUInt64("@time", time);
    executor.run();
}

bool SharedDatabase::hasNotifications(std::string const& pattern, boost::optional<std::uint32_t> groupId,
                                      boost::optional<std::string> const& exclude) {
    std::string sql = std::string(st_recordColumns) + "where (Key LIKE @key escape '\\')";
    std::vector<std::uint32_t> tables;
    if (groupId) {
        sql += " and (GroupId=@groupId)";
        tables.push_back(findTableId(*groupId, GroupTableName::InternalSplat, false));
    } else {
        getTableIdsByName(GroupTableName::InternalSplat, tables);
    }
    // The ids are few and distinct per table name; each is a parameter of its own.
    std::set<std::uint32_t> const distinct(tables.begin(), tables.end());
    if (!distinct.empty()) {
        sql += " and (";
        for (std::size_t i = 0; i < distinct.size(); ++i)
            sql += (i ? " or TableId=@t" : "TableId=@t") + std::to_string(i);
        sql += ")";
    }
    sql += exclude ? " and Key NOT LIKE @exclude escape '\\';" : ";";
    ORV_LOG(6) << st_tag << "::hasNotifications : Finding notifications:"
               << " group=" << (groupId ? *groupId : utils::Const::InvalidTableId) << " pattern=" << escaped(pattern);
    Statement statement(m_database, sql);
    Executor executor(statement);
    executor.bindString("@key", pattern);
    if (groupId) executor.bindUInt("@groupId", *groupId);
    std::size_t i = 0;
    for (std::uint32_t id : distinct) executor.bindUInt("@t" + std::to_string(i++), id);
    if (exclude) executor.bindString("@exclude", *exclude);
    if (executor.nextRow()) return true;
    ORV_LOG(5) << st_tag << "::hasNotifications cannot find notifications";
    return false;
}

std::uint64_t SharedDatabase::getSelfJoinTimeForGroup(std::uint32_t groupId) {
    CachedStatement statement(
        m_database,
        "select Time from TUQRecords where (GroupId = @groupId) and (Key = @key) and tableId in (select "
        "tableId from TUQTableIndex where Name = @tableName and groupId = @groupId);");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId)
        .bindString("@key", m_profile.m_pin)
        .bindString("@tableName", GroupTableName::InternalJoinTime);
    if (!executor.nextRow()) throw orv::db::db_error("Unable to find our own group join time");
    return executor.getUInt64();
}

std::uint64_t SharedDatabase::getUpdates(std::uint32_t groupId, UpdateDecoder const& decode,
                                         boost::optional<std::uint32_t> limit, boost::optional<std::uint32_t> n) {
    CachedStatement statement(m_database,
                              std::string(st_recordColumns) +
                                  "where TableId = @tableId and GroupId = @groupId order by Time desc, Key" +
                                  (limit ? " limit @limit" : "") + ";");
    ORV_LOG(7) << st_tag << "::getUpdates: group=" << groupId << " limit=" << (limit ? 1 : 0);
    std::uint32_t const tableId = getTableId(groupId, GroupTableName::InternalUpdates);
    Executor executor(statement);
    executor.bindUInt("@tableId", tableId).bindUInt("@groupId", groupId);
    if (limit) executor.bindUInt("@limit", *limit);
    std::uint64_t remembered = 0;
    std::uint32_t decoded = 0;
    while (executor.nextRow()) {
        Record const record(executor, true);
        if (!decode(record)) {
            ORV_LOG(2) << st_tag << "::getUpdates: update " << escaped(record.key)
                       << " couldn't be created from byte vector";
            continue;
        }
        if (n && decoded < *n) remembered = record.time;
        ++decoded;
    }
    ORV_LOG(7) << st_tag << "::getUpdates: finished";
    return n && decoded >= *n ? remembered : 0;
}

std::uint64_t SharedDatabase::getLatestGroupUpdateTimestamp(std::uint32_t groupId, UpdateDecoder const& decode) {
    std::vector<std::uint64_t> times;
    getUpdates(
        groupId,
        [&](Record const& record) {
            if (!decode(record)) return false;
            times.push_back(record.time);
            return true;
        },
        1u, boost::none);
    if (times.empty()) return getSelfJoinTimeForGroup(groupId);
    if (times.size() > 1) throw orv::db::db_error("Got more than one latest update. Logic error");
    return times.front();
}

void SharedDatabase::listAllPictureTimestamps(std::uint32_t groupId, KeyTimes& out) {
    std::uint32_t const tableId = findTableId(groupId, GroupTableName::Photos_P, false);
    CachedStatement statement(m_database, "select Key from TUQRecords where GroupId=@groupId and TableId=@tableId;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    while (executor.nextRow()) {
        std::string key = executor.getString();
        std::uint64_t const time = toUInt64(key);
        out.emplace_back(std::move(key), time);
    }
}

void SharedDatabase::getOldPicturesIfAtLimit(std::uint32_t groupId, KeyTimes& out, std::int32_t maxPictures) {
    std::uint32_t const tableId = findTableId(groupId, GroupTableName::Photos_P, false);
    std::int64_t count = 0;
    {
        CachedStatement statement(m_database,
                                  "select COUNT(*) from TUQRecords where GroupId=@groupId and TableId=@tableId;");
        Executor executor(statement);
        executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
        if (!executor.nextRow()) {
            ORV_LOG(3) << st_tag << "::getOldPicturesIfAtLimit: "
                       << "failed to get picture count for groupId=" << groupId;
            return;
        }
        count = executor.getInt64();
    }
    std::string const tail = " groupId=" + std::to_string(groupId) +
                             " maxPicturesLimit=" + std::to_string(maxPictures) + " count=" + std::to_string(count);
    ORV_LOG(7) << st_tag << "::getOldPicturesIfAtLimit: " << tail;
    if (count <= maxPictures) return;
    std::int64_t const excess = count - maxPictures;
    ORV_LOG(6) << st_tag << "::getOldPicturesIfAtLimit: "
               << "will delete " << excess << " old pics" << tail;
    std::size_t const before = out.size();
    {
        CachedStatement statement(m_database,
                                  "select Key from TUQRecords where GroupId=@groupId and TableId=@tableId order "
                                  "by Time ASC limit @limitNum;");
        Executor executor(statement);
        executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId).bindInt64("@limitNum", excess);
        while (executor.nextRow()) {
            std::string key = executor.getString();
            std::uint64_t const time = toUInt64(key);
            out.emplace_back(std::move(key), time);
        }
    }
    std::size_t const found = out.size() - before;
    if (static_cast<std::int64_t>(found) != excess) {
        ORV_LOG(3) << st_tag << "::getOldPicturesIfAtLimit: "
                   << "failed to find " << excess << " pictures to delete for" << tail;
    } else {
        ORV_LOG(7) << st_tag << "::getOldPicturesIfAtLimit: "
                   << "found " << found << " keys, expected " << excess << " old pics" << tail;
    }
}

bool SharedDatabase::findLastCommentTimestamp(std::uint32_t groupId, std::uint64_t pictureTime, std::uint64_t& time,
                                              std::string& text) {
    std::string const name = GroupTableName::Photos_K + ":" + std::to_string(pictureTime);
    std::uint32_t const tableId = findTableId(groupId, name, true);
    if (tableId == 0) return false;
    CachedStatement statement(
        m_database,
        std::string(st_recordColumns) + "where GroupId=@groupId and TableId=@tableId order by Time desc, Key limit 1;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::findLastCommentTimestamp:"
                   << " no comments found for groupId=" << groupId << " pictureTimestamp=" << pictureTime;
        return false;
    }
    Record const record(executor, true);
    time = record.time;
    text = record.m_string ? *record.m_string : std::string();
    return time != 0 && !text.empty();
}

std::unique_ptr<data::Group> SharedDatabase::createGroup(std::string const& uniqueName, std::string const& displayName,
                                                         std::string const& description, std::int64_t availability) {
    CachedStatement statement(m_database,
                              "insert into Groups (UniqueName, DisplayName, Description, Availability) values "
                              "(@uniqueName, @displayName, @description, @availability);");
    Executor executor(statement);
    executor.bindString("@uniqueName", uniqueName)
        .bindString("@displayName", displayName)
        .bindString("@description", description)
        .bindInt64("@availability", availability);
    executor.run();
    std::int64_t const id = m_database.lastInsertRowId();
    if (id <= 0 || id > UINT32_MAX) throw orv::db::db_error("No id for the new group");
    return std::make_unique<data::Group>(m_owner, m_profile.m_pin, static_cast<std::uint32_t>(id), uniqueName,
                                         displayName, description, static_cast<std::int32_t>(availability));
}

std::unique_ptr<data::Group> SharedDatabase::readGroup(std::string const& uniqueName) {
    CachedStatement statement(m_database, std::string(st_groupColumns) + "where UniqueName=@uniqueName;");
    Executor executor(statement);
    executor.bindString("@uniqueName", uniqueName);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::readGroup Cannot find group UniqueName=" << escaped(uniqueName);
        return nullptr;
    }
    ORV_LOG(7) << st_tag << "::readGroup found group UniqueName=" << escaped(uniqueName);
    return readGroupRow(m_owner, m_profile, executor);
}

std::unique_ptr<data::Group> SharedDatabase::readGroup(std::uint32_t id) {
    CachedStatement statement(m_database, std::string(st_groupColumns) + "where Id=@id;");
    Executor executor(statement);
    executor.bindUInt("@id", id);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::readGroup Cannot find group id=" << id;
        return nullptr;
    }
    ORV_LOG(7) << st_tag << "::readGroup found group id=" << id;
    return readGroupRow(m_owner, m_profile, executor);
}

void SharedDatabase::readGroups(std::vector<std::unique_ptr<data::Group>>& out) {
    ORV_LOG(7) << st_tag << "::readGroups";
    out.clear();
    out.reserve(10);
    CachedStatement statement(m_database, std::string(st_groupColumns) + ";");
    Executor executor(statement);
    while (executor.nextRow()) out.push_back(readGroupRow(m_owner, m_profile, executor));
    ORV_LOG(6) << st_tag << "::readGroups Found " << out.size() << " Groups";
}

void SharedDatabase::updateGroup(std::uint32_t groupId, boost::optional<std::string> const& description,
                                 boost::optional<std::int64_t> availability) {
    if (!description && !availability) return;
    std::string sql = "update Groups set ";
    if (description) sql += "Description = @description ";
    if (description && availability) sql += ", ";
    if (availability) sql += "Availability=@availability ";
    sql += "where Id = @groupId;";
    CachedStatement statement(m_database, sql);
    Executor executor(statement);
    if (description) executor.bindString("@description", *description);
    if (availability) executor.bindInt64("@availability", *availability);
    executor.bindUInt("@groupId", groupId);
    executor.run();
}

void SharedDatabase::deleteGroup(std::uint32_t groupId) {
    ORV_LOG(6) << st_tag << "::deleteGroup groupId=" << groupId;
    CachedStatement statement(m_database, "delete from Groups where (Id = @id);");
    Executor executor(statement);
    executor.bindUInt("@id", groupId);
    executor.run();
}

boost::optional<std::string> SharedDatabase::getGroupName(std::uint32_t groupId) {
    CachedStatement statement(m_database, "select DisplayName from Groups where Id=@id;");
    Executor executor(statement);
    executor.bindUInt("@id", groupId);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::readGroup Cannot find group id=" << groupId;
        return boost::none;
    }
    return executor.getString();
}

void SharedDatabase::getGroupIds(std::vector<std::uint32_t>& out) {
    CachedStatement statement(m_database, "select Id from Groups;");
    Executor executor(statement);
    while (executor.nextRow()) out.push_back(executor.getUInt());
}

std::uint32_t SharedDatabase::getNumberOfGroups() {
    CachedStatement statement(m_database, "select count(*) from Groups;");
    Executor executor(statement);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::getNumberOfGroups:"
                   << "Unable to get count of groups.";
        throw orv::db::db_error("Cannot find number of groups");
    }
    std::uint32_t const count = executor.getUInt();
    ORV_LOG(6) << st_tag << "::getNumberOfGroups found " << count << " groups";
    return count;
}

std::string SharedDatabase::generateUniqueDisplayName(std::string const& name) {
    CachedStatement statement(m_database,
                              "select DisplayName from Groups where DisplayName = @name1 or DisplayName like "
                              "@name2 escape '\\' or DisplayName like @name3 escape '\\' order by DisplayName "
                              "asc;");
    Executor executor(statement);
    std::string const escapedName = likeEscaped(name);
    executor.bindString("@name1", name)
        .bindString("@name2", escapedName + " (_)")
        .bindString("@name3", escapedName + " (__)");
    std::string result = name;
    unsigned n = 2;
    while (executor.nextRow()) {
        if (executor.getString() == result) result = name + " (" + std::to_string(n++) + ")";
    }
    ORV_LOG(5) << st_tag << "::generateUniqueDisplayName: originalName=" << escaped(name)
               << " newName=" << escaped(result);
    return result;
}

bool SharedDatabase::isMemberInGroup(std::uint32_t groupId, std::string const& pin, bool requireR) {
    {
        CachedStatement statement(
            m_database,
            "select GroupId from TUQRecords where (TableId = @tableId) and (GroupId = @groupId) and (Key = @pin);");
        Executor executor(statement);
        executor.bindUInt("@tableId", st_groupMembersId).bindUInt("@groupId", groupId).bindString("@pin", pin);
        if (!executor.nextRow()) return false;
    }
    if (!requireR) return true;
    CachedStatement statement(
        m_database,
        "select GroupId from TUQRecords where (TableId = @tableId) and (GroupId = @groupId) and (Key = @key);");
    Executor executor(statement);
    executor.bindUInt("@tableId", st_memberInfoId).bindUInt("@groupId", groupId).bindString("@key", pin + "/R");
    return executor.nextRow();
}

bool SharedDatabase::isMemberAdmin(std::uint32_t groupId, std::string const& pin) {
    CachedStatement statement(m_database,
                              "select Value from TUQRecords where (TableId = @AdminTableId) and (GroupId = "
                              "@groupId) and (Key = @key);");
    Executor executor(statement);
    executor.bindUInt("@AdminTableId", st_adminId)
        .bindUInt("@groupId", groupId)
        .bindString("@key", AdminTableRecordKey::AdminPrefix + pin);
    return executor.nextRow();
}

std::uint32_t SharedDatabase::getNumAdmins(std::uint32_t groupId) {
    CachedStatement statement(m_database,
                              "select Key from TUQRecords where (TableId = @tableId) and (GroupId = @groupId) "
                              "and (Key LIKE '.Admin-%');");
    Executor executor(statement);
    executor.bindUInt("@tableId", st_adminId).bindUInt("@groupId", groupId);
    std::uint32_t count = 0;
    while (executor.nextRow()) ++count;
    return count;
}

void SharedDatabase::listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out) {
    CachedStatement statement(m_database,
                              std::string(st_recordColumns) + "where (TableId = @tableId) and (GroupId = @groupId);");
    ORV_LOG(7) << st_tag << "::listGroupMembers load Admin table";
    auto const admins = readTable(groupId, st_adminId, GroupTableName::Admin);
    Executor executor(statement);
    executor.bindUInt("@tableId", st_groupMembersId).bindUInt("@groupId", groupId);
    while (executor.nextRow()) {
        Record const record(executor, true);
        orv::pin::Pin const pin = utils::pin::fromString(record.key);
        bool const isAdmin = admins->getRecord(AdminTableRecordKey::AdminPrefix + pin.text()) != nullptr;
        bool const questionable = m_general.isGroupMemberQuestionable(groupId, pin.text());
        out.emplace_back(pin, isAdmin, questionable);
        ORV_LOG(7) << st_tag << "::listGroupMembers pin=" << pin << " isAdmin=" << (isAdmin ? 1 : 0);
    }
    ORV_LOG(6) << st_tag << "::listGroupMembers found " << out.size() << " members";
}

void SharedDatabase::getAvatarByPin(std::string const& pin, Bytes& out) {
    CachedStatement statement(m_database,
                              std::string(st_recordColumns) +
                                  "where (TableId=@tableId) and (Key like @key escape '\\') group by Key having "
                                  "Time=max(Time);");
    Executor executor(statement);
    executor.bindUInt("@tableId", st_memberInfoId).bindString("@key", likeEscaped(pin + "/A"));
    if (!executor.nextRow()) return;
    Record const record(executor, true);
    if (auto bytes = record.getByteArray()) out = *bytes;
}

void SharedDatabase::listContacts(boost::optional<utils::PinSet> const& restriction, std::vector<data::Contact>& out,
                                  bool includeNonMembers) {
    ContactLister lister;
    if (restriction) lister.restrictTo(*restriction);
    // A single PIN narrows both queries; it is bound, never written into the text.
    boost::optional<std::string> const single = restriction && restriction->size() == 1
                                                    ? boost::optional<std::string>(restriction->begin()->text())
                                                    : boost::none;
    {
        CachedStatement statement(m_database,
                                  std::string("select distinct Key from TUQRecords where (TableId=@tableId) ") +
                                      (single ? "and (Key=@pin) " : "") + ";");
        Executor executor(statement);
        executor.bindUInt("@tableId", st_groupMembersId);
        if (single) executor.bindString("@pin", *single);
        lister.addGroupMembersContacts(executor);
    }
    {
        // The keys that start with the PIN, ASCII case aside, as a LIKE on it would take; a bound LIKE
        // pattern would have SQLite compile the statement again at each new PIN.
        CachedStatement statement(m_database,
                                  std::string("select Key, Value from TUQRecords where (TableId=@tableId) ") +
                                      (single ? "and (substr(Key, 1, length(@pin)) = @pin collate nocase) " : "") +
                                      "group by Key having Time=max(Time);");
        Executor executor(statement);
        executor.bindUInt("@tableId", st_memberInfoId);
        if (single) executor.bindString("@pin", *single);
        lister.addMemberInfoContacts(executor, includeNonMembers);
    }
    utils::PinSet outOfCoverage;
    m_general.listOutOfCoverage(outOfCoverage);
    lister.getContacts(out, outOfCoverage, m_avatarDirectory, m_permissions);
}

SharedDatabase::Bytes SharedDatabase::encodeMemberKeys(Bytes const& verificationKey, Bytes const& encryptionKey) {
    utils::DataBuffer buffer;
    buffer.writeByte(0x01);
    buffer.writeBytes(verificationKey);
    buffer.writeByte(0x02);
    buffer.writeBytes(encryptionKey);
    return buffer.data();
}

std::unique_ptr<MemberKey> SharedDatabase::constructMemberKeys(Record const& record) {
    std::string const prefix = std::string(st_tag) + "::constructMemberKeys: ";
    auto const bytes = record.getByteArray();
    if (!bytes) {
        ORV_LOG(2) << prefix << "could not read public keys from record";
        return nullptr;
    }
    ORV_LOG(6) << prefix << "read len=" << bytes->size();
    try {
        auto key = std::make_unique<MemberKey>();
        key->pin = utils::pin::fromString(record.key);
        utils::DataBuffer buffer(*bytes);
        if (buffer.readByte() != 0x01) {
            ORV_LOG(2) << prefix << "Invalid verification key marker detected";
            return nullptr;
        }
        buffer.readBytes(key->verificationKey);
        if (buffer.readByte() != 0x02) {
            ORV_LOG(2) << prefix << "Invalid encryption key marker detected";
            return nullptr;
        }
        buffer.readBytes(key->encryptionKey);
        return key;
    } catch (utils::io_error const& e) {
        ORV_LOG(2) << prefix << "Cannot read keys: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << prefix << "Cannot read keys: " << e.what();
    }
    return nullptr;
}

std::unique_ptr<MemberKey> SharedDatabase::getMemberKey(std::uint32_t groupId, std::string const& pin) {
    RecordPtr const record = getRecord(groupId, st_groupMembersId, pin);
    auto key = constructMemberKeys(*record);
    if (!key) ORV_LOG(2) << st_tag << "::getMemberKey: Cannot get memberKey: " << escaped(pin);
    return key;
}

void SharedDatabase::getMemberKeys(std::uint32_t groupId, std::map<orv::pin::Pin, std::shared_ptr<MemberKey>>& out) {
    CachedStatement statement(m_database,
                              std::string(st_recordColumns) + "where (TableId = @tableId) and (GroupId = @groupId);");
    Executor executor(statement);
    executor.bindUInt("@tableId", st_groupMembersId).bindUInt("@groupId", groupId);
    while (executor.nextRow()) {
        Record const record(executor, true);
        orv::pin::Pin const pin = utils::pin::fromString(record.key);
        std::shared_ptr<MemberKey> key = constructMemberKeys(record);
        if (key) {
            out[pin] = std::move(key);
            ORV_LOG(7) << st_tag << "::getMemberKeys pin=" << pin;
        } else {
            ORV_LOG(2) << st_tag << "::getMemberKeys cannot construct MemberKey for pin " << pin << " in group "
                       << groupId;
        }
    }
}

bool SharedDatabase::readMemberPrivateVerificationKey(std::uint32_t groupId, Bytes& out) {
    out.clear();
    RecordPtr const record = getRecord(groupId, GroupTableName::InternalData, DataTableRecordKey::SigningPrivateKey);
    auto const bytes = record->getByteArray();
    if (bytes && !bytes->empty()) {
        out = *bytes;
        ORV_LOG(7) << st_tag << "::readMemberPrivateVerificationKey: read length=" << out.size();
        return true;
    }
    ORV_LOG(2) << st_tag << "::readMemberPrivateVerificationKey: "
               << "SigningPrivateKey could not be read from record";
    return false;
}

}  // namespace tuq::database
