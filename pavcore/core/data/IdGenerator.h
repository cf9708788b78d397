// 32-bit identifiers for outgoing messages and requests that don't repeat across restarts:
// one value per block of 256 is persisted, and no id is handed out unless the store holds its
// block in the transaction the id is handed out in.
#ifndef PAV_DATA_IDGENERATOR_H
#define PAV_DATA_IDGENERATOR_H

#include "runtime/db/Statement.h"

#include <cstdint>

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class IdGenerator {
public:
    // Starts at the block after the persisted one; throws orv::db::db_error.
    explicit IdGenerator(db::MasterDb& database);
    IdGenerator(IdGenerator const&) = delete;
    IdGenerator& operator=(IdGenerator const&) = delete;

    // Never 0. Throws orv::db::db_error when the store can't hold the id's block (a full disk):
    // that id is handed out by a later call once it can.
    std::uint32_t next();

private:
    std::uint32_t prv_stored();
    void prv_record(std::uint32_t id);

    [[maybe_unused]] db::MasterDb& m_database;
    orv::db::Statement m_selectStatement;
    orv::db::Statement m_recordStatement;
    std::uint32_t m_next;
};

}  // namespace pav::data

#endif
