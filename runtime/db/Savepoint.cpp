#include "runtime/db/Savepoint.h"

#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <exception>
#include <stdexcept>

namespace orv::db {

Savepoint::Savepoint(Database& database, std::string name)
    : m_database(&database), m_name(std::move(name)), m_uncaught(std::uncaught_exceptions()) {
    prv_run("savepoint \"" + m_name + "\";");
}

Savepoint::~Savepoint() noexcept(false) {
    if (m_released) return;
    // The store rolled the whole transaction back already (a full or failing disk), and the
    // savepoint with it: there is nothing left to undo, and that failure was told where it happened.
    if (m_database->isAutocommit()) {
        ORV_LOG(6) << "orv::db::Savepoint: Savepoint " << m_name << " ended with its transaction; nothing to roll back";
        return;
    }
    ORV_LOG(7) << "orv::db::Savepoint: Rolling back to savepoint " << m_name << ".";
    try {
        // Rolling back keeps the savepoint open; releasing it then ends it.
        prv_run("rollback to savepoint \"" + m_name + "\";");
        prv_run("release savepoint \"" + m_name + "\";");
    } catch (std::exception const& e) {
        ORV_LOG(1) << "orv::db::Savepoint: Failed to roll back to savepoint " << m_name << ": " << e.what();
        // Throwing while another exception unwinds would end the process.
        if (std::uncaught_exceptions() > m_uncaught) return;
        throw std::runtime_error("orv::db::Savepoint: Failed to roll back to savepoint " + m_name);
    }
}

void Savepoint::release() {
    if (m_released) return;
    if (m_database->isAutocommit())
        throw db_error("The store rolled back the transaction of savepoint " + m_name, m_database->lastFailure());
    prv_run("release savepoint \"" + m_name + "\";");
    m_released = true;
}

void Savepoint::prv_run(std::string const& sql) {
    Statement statement(*m_database, sql);
    Executor(statement).run();
}

}  // namespace orv::db
