// What a group table needs of the store that owns it: the connection, the record writes (which fill
// in the own PIN and the time) and the lookup of a table id by name.
#ifndef TUQ_DATABASE_TABLESTORE_H
#define TUQ_DATABASE_TABLESTORE_H

#include <cstdint>
#include <string>

namespace orv::db {
class Database;
}

namespace tuq::database {

class Record;

class TableStore {
public:
    virtual ~TableStore() = default;
    virtual orv::db::Database& database() = 0;
    // Both may change the record: zero PINs become the own PIN, a zero time the current time.
    virtual void insertRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) = 0;
    virtual void updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) = 0;
    // Raises orv::db::db_error when the group has no table of that name.
    virtual std::uint32_t findTableId(std::uint32_t groupId, std::string const& name) = 0;
};

}  // namespace tuq::database

#endif
