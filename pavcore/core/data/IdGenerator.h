// 32-bit identifiers for outgoing messages and requests that don't repeat across restarts:
// one value per block of 256 is persisted.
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

    // Never 0.
    std::uint32_t next();
    // Persists id; failures are logged and ignored.
    void record(std::uint32_t id);

private:
    [[maybe_unused]] db::MasterDb& m_database;
    orv::db::Statement m_recordStatement;
    std::uint32_t m_next;
};

}  // namespace pav::data

#endif
