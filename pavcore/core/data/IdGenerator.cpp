#include "pavcore/core/data/IdGenerator.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/random/generator.h"

namespace pav::data {

namespace {
char const st_className[] = "pav::data::IdGenerator";
std::uint32_t const blockMask = 0xffu;
}  // namespace

IdGenerator::IdGenerator(db::MasterDb& database)
    : m_database(database),
      m_selectStatement(database.m_database, "select Id from IdGenerator"),
      m_recordStatement(database.m_database, "update IdGenerator set Id = @id"),
      m_next(0) {
    {
        orv::db::Executor executor(m_selectStatement);
        if (!executor.nextRow()) {
            throw orv::db::db_error("IdGenerator can't get previous id from database");
        }
        m_next = executor.getUInt();
    }
    if (m_next == 0) {
        m_next = static_cast<std::uint32_t>(orv::random::generator()());
    }
    m_next = (m_next & ~blockMask) + 256u;
    // A store that can't take it now (a full disk) takes it with the first id handed out.
    try {
        prv_record(m_next);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Can't record the first block now; the first id records it: " << e.what();
    }
    ORV_LOG(6) << st_className << ": Read persistent id from database; next=" << m_next;
}

// A block recorded in a transaction that a failed commit rolled back is recorded again by the next
// id's transaction: every id that a commit keeps lies within the stored block, so after a restart
// the generator starts beyond it.
std::uint32_t IdGenerator::next() {
    if (m_next == 0) {
        m_next = 1;
    }
    std::uint32_t const id = m_next;
    std::uint32_t const block = id & ~blockMask;
    if (prv_stored() != block) prv_record(block);
    ++m_next;
    return id;
}

std::uint32_t IdGenerator::prv_stored() {
    orv::db::Executor executor(m_selectStatement);
    return executor.requireRow().getUInt();
}

void IdGenerator::prv_record(std::uint32_t id) {
    try {
        orv::db::Executor executor(m_recordStatement);
        executor.bindUInt("@id", id, "uint32");
        executor.run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Can't record id " << id << " in database; no id is handed out: " << e.what();
        throw;
    }
}

}  // namespace pav::data
