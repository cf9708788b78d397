#include "wmgroups/database/DatabaseGroupTable.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Const.h"

#include <boost/algorithm/string/predicate.hpp>

#include <ostream>
#include <sstream>

namespace tuq::database {
namespace {

char const* const LOG_TAG = "TUQ::database::DatabaseGroupTable";

std::string prefixOf(DatabaseGroupTable const& table) {
    std::ostringstream out;
    out << table;
    return out.str();
}

void insertIndexRow(orv::db::Database& database, std::uint32_t groupId, std::uint32_t tableId,
                    std::string const& name) {
    orv::db::CachedStatement statement(
        database, "insert into TUQTableIndex (GroupId, TableId, Name) values (@groupId, @tableId, @name);");
    orv::db::Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId).bindString("@name", name);
    executor.run();
}

}  // namespace

bool isUserTableName(std::string const& name) {
    return !boost::starts_with(name, GroupTableName::MetadataPrefix) &&
           !boost::starts_with(name, GroupTableName::InternalPrefix) && name != GroupTableName::Admin &&
           name != GroupTableName::GroupMembers;
}

DatabaseGroupTable::DatabaseGroupTable(TableStore& store, std::uint32_t groupId, std::uint32_t tableId,
                                       boost::optional<std::string> name)
    : m_store(store), m_groupId(groupId), m_tableId(tableId) {
    ORV_LOG(6) << LOG_TAG << ": Creating GroupTable(" << groupId << ", " << tableId << ")";
    orv::db::Database& database = m_store.database();
    if (name) {
        m_name = *name;
    } else {
        orv::db::CachedStatement statement(
            database, "select Name from TUQTableIndex where GroupId=@groupId and TableId=@tableId;");
        orv::db::Executor executor(statement);
        executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
        if (!executor.nextRow()) {
            ORV_LOG(2) << prefixOf(*this) << ": Cannot find table for group=" << groupId << " table=" << tableId;
            throw orv::db::db_error("Cannot find table name");
        }
        m_name = executor.getString();
    }
    if (isUserTableName(m_name)) {
        orv::db::CachedStatement statement(
            database, "select TableId from TUQTableIndex where GroupId=@groupId and Name=@metadataTableName;");
        orv::db::Executor executor(statement);
        executor.bindUInt("@groupId", groupId)
            .bindString("@metadataTableName", GroupTableName::MetadataPrefix + m_name);
        if (executor.nextRow())
            m_metadataTableId = executor.getUInt();
        else
            ORV_LOG(2) << prefixOf(*this) << ": No metadata table for group=" << groupId << " table=" << tableId;
    }
    prv_readRecords();
}

DatabaseGroupTable::DatabaseGroupTable(TableStore& store, std::uint32_t groupId, std::string name)
    : m_store(store), m_groupId(groupId), m_tableId(0), m_name(std::move(name)) {
    ORV_LOG(6) << LOG_TAG << ": Creating GroupTable(" << groupId << ", " << m_name << ")";
    orv::db::Database& database = m_store.database();
    if (auto fixed = fixedTableId(m_name)) {
        m_tableId = *fixed;
    } else {
        orv::db::CachedStatement statement(database,
                                           "select max(TableId) from TUQTableIndex where (GroupId = @groupId) and "
                                           "(TableId >= " +
                                               std::to_string(utils::Const::CustomTablesStartingID) + ");");
        orv::db::Executor executor(statement);
        executor.bindUInt("@groupId", groupId);
        boost::optional<std::uint32_t> highest;
        if (executor.nextRow()) highest = executor.getOptionalUInt();
        m_tableId = nextCustomTableId(highest);
    }
    insertIndexRow(database, groupId, m_tableId, m_name);
    if (!isUserTableName(m_name)) return;

    std::string const metadataName = GroupTableName::MetadataPrefix + m_name;
    try {
        m_metadataTableId = m_store.findTableId(groupId, metadataName);
        return;
    } catch (orv::db::db_error const&) {
        m_metadataTableId = m_tableId + 1;
    }
    ORV_LOG(6) << prefixOf(*this) << ": Creating metadata table " << metadataName;
    insertIndexRow(database, groupId, m_metadataTableId, metadataName);
    std::string const& owner = tableOwner(m_name);
    if (!owner.empty()) {
        Record record(MetadataRecordKey::Owner, owner);
        m_store.insertRecord(groupId, m_metadataTableId, record);
    }
}

void DatabaseGroupTable::prv_readRecords() {
    orv::db::CachedStatement statement(
        m_store.database(),
        "select Time, TimeReceived, Deleted, PinAuthor, PinCreator, Key, Value from TUQRecords "
        "where GroupId=@groupId and TableId=@tableId;");
    orv::db::Executor executor(statement);
    executor.bindUInt("@groupId", m_groupId).bindUInt("@tableId", m_tableId);
    while (executor.nextRow()) {
        auto record = std::make_shared<Record>(executor, true);
        ORV_LOG(7) << prefixOf(*this) << "::prv_readRecords Record: Key=\"" << record->key
                   << "\" type=" << record->kind;
        m_records[record->key] = record;
    }
}

DatabaseGroupTable::RecordPtr DatabaseGroupTable::getRecord(std::string const& key) const {
    auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : found->second;
}

void DatabaseGroupTable::getRecords(std::vector<RecordPtr>& out, std::set<std::string> const& keys) const {
    for (auto const& [key, record] : m_records)
        if (keys.empty() || keys.count(key)) out.push_back(record);
}

void DatabaseGroupTable::writeRecord(Record const& record, bool exists) {
    auto written = std::make_shared<Record>(record);
    if (exists)
        m_store.updateRecord(m_groupId, m_tableId, *written);
    else
        m_store.insertRecord(m_groupId, m_tableId, *written);
    m_records[written->key] = written;
}

void DatabaseGroupTable::dump(std::ostream& out) const {
    out << "  Table(#" << m_tableId << " " << m_name << ") Records=" << m_records.size() << "\n";
    for (auto const& [key, record] : m_records) out << "    " << *record << "\n";
}

std::ostream& operator<<(std::ostream& out, DatabaseGroupTable const& table) {
    return out << LOG_TAG << "(groupId=" << table.groupId() << ", tableId=" << table.tableId()
               << ", name=" << table.name() << ")";
}

}  // namespace tuq::database
