#include "pavcore/core/data/IdGenerator.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/random/generator.h"

namespace pav::data {

namespace {
std::uint32_t const blockMask = 0xffu;
}

IdGenerator::IdGenerator(db::MasterDb& database)
    : m_database(database), m_recordStatement(database.m_database, "update IdGenerator set Id = @id"), m_next(0) {
    {
        orv::db::CachedStatement select(database.m_database, "select Id from IdGenerator");
        orv::db::Executor executor(select);
        if (!executor.nextRow()) {
            throw orv::db::db_error("IdGenerator can't get previous id from database");
        }
        m_next = executor.getUInt();
    }
    if (m_next == 0) {
        m_next = static_cast<std::uint32_t>(orv::random::generator()());
    }
    m_next = (m_next & ~blockMask) + 256u;
    record(m_next);
    ORV_LOG(6) << "pav::data::IdGenerator: Read persistent id from database; next=" << m_next;
}

std::uint32_t IdGenerator::next() {
    if (m_next == 0) {
        m_next = 1;
    }
    std::uint32_t const id = m_next++;
    if ((id & blockMask) == 0) {
        record(id);
    }
    return id;
}

void IdGenerator::record(std::uint32_t id) {
    try {
        orv::db::Executor executor(m_recordStatement);
        executor.bindUInt("@id", id, "uint32");
        executor.run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << "pav::data::IdGenerator: Can't record id in database; ignored: " << e.what();
    }
}

}  // namespace pav::data
