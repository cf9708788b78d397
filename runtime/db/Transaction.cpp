#include "runtime/db/Transaction.h"

#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <exception>
#include <stdexcept>

namespace orv::db {

Transaction::Transaction(Database& database) : m_database(&database), m_uncaught(std::uncaught_exceptions()) {
    ORV_LOG(7) << "orv::db::Transaction: Beginning transaction.";
    prv_run("begin deferred transaction;");
}

Transaction::~Transaction() noexcept(false) {
    if (m_committed) return;
    ORV_LOG(7) << "orv::db::Transaction: Rolling-back transaction.";
    try {
        prv_run("rollback transaction;");
    } catch (std::exception const& e) {
        ORV_LOG(1) << "orv::db::Transaction: Failed to commit or rollback transaction; must throw in an attempt to "
                      "shutdown cleanly: "
                   << e.what();
        // Throwing while another exception unwinds would end the process.
        if (std::uncaught_exceptions() > m_uncaught) return;
        throw std::runtime_error("orv::db::Transaction: Failed to commit or rollback database transaction");
    }
}

void Transaction::commit() {
    if (m_committed) return;
    ORV_LOG(7) << "orv::db::Transaction: Committing transaction.";
    prv_run("commit transaction;");
    m_committed = true;
}

void Transaction::prv_run(char const* sql) {
    Statement statement(*m_database, sql);
    Executor(statement).run();
}

}  // namespace orv::db
