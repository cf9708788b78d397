#include "pavcore/core/core/detail/Savepoint.h"

#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/log/SlogHelper.h"

#include <exception>

namespace pav::core::detail {

Savepoint::Savepoint(orv::db::Database& database) : m_database(database) { prv_run("savepoint element;"); }

Savepoint::~Savepoint() {
    if (m_released) return;
    try {
        prv_run("rollback to element;");
        prv_run("release element;");
    } catch (std::exception const& e) {
        ORV_LOG(2) << "pav::core::detail::Savepoint: Can't roll back: " << e.what();
    }
}

void Savepoint::release() {
    if (m_released) return;
    prv_run("release element;");
    m_released = true;
}

void Savepoint::prv_run(char const* sql) {
    orv::db::Statement statement(m_database, sql);
    orv::db::Executor(statement).run();
}

}  // namespace pav::core::detail
