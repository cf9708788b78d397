// One table of a group held in memory with all its records, and the creation of new tables with
// their ids and metadata tables.
#ifndef TUQ_DATABASE_DATABASEGROUPTABLE_H
#define TUQ_DATABASE_DATABASEGROUPTABLE_H

#include "wmgroups/database/Record.h"
#include "wmgroups/database/TableStore.h"

#include <boost/optional/optional.hpp>

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tuq::database {

// False for metadata and internal tables and for "~Admin" and "~GroupMembers": the tables without a
// metadata table.
bool isUserTableName(std::string const& name);

class DatabaseGroupTable {
public:
    using RecordPtr = std::shared_ptr<Record>;

    // Opens an existing table; without a name it is looked up. Raises orv::db::db_error "Cannot find
    // table name" when the group has no table of that id.
    DatabaseGroupTable(TableStore& store, std::uint32_t groupId, std::uint32_t tableId,
                       boost::optional<std::string> name = boost::none);
    // Creates a new table (and its metadata table when it is a user table).
    DatabaseGroupTable(TableStore& store, std::uint32_t groupId, std::string name);

    RecordPtr getRecord(std::string const& key) const;
    void getRecords(std::vector<RecordPtr>& out, std::set<std::string> const& keys = {}) const;
    void writeRecord(Record const& record, bool exists);

    std::uint32_t groupId() const { return m_groupId; }
    std::uint32_t tableId() const { return m_tableId; }
    std::uint32_t metadataTableId() const { return m_metadataTableId; }
    std::string const& name() const { return m_name; }
    void dump(std::ostream& out) const;

private:
    void prv_readRecords();

    TableStore& m_store;
    std::uint32_t m_groupId;
    std::uint32_t m_tableId;
    std::uint32_t m_metadataTableId = 0;
    std::string m_name;
    std::map<std::string, RecordPtr> m_records;
};

std::ostream& operator<<(std::ostream& out, DatabaseGroupTable const& table);

}  // namespace tuq::database

#endif
