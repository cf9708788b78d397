#include "runtime/db/Transaction.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <exception>
#include <stdexcept>

namespace orv::db {

namespace {
char const st_savepoint[] = "savepoint orv_transaction;";
char const st_release[] = "release savepoint orv_transaction;";
char const st_rollbackTo[] = "rollback to savepoint orv_transaction;";
}  // namespace

Transaction::Transaction(Database& database) : m_database(&database), m_uncaught(std::uncaught_exceptions()) {
    Batch* const batch = database.batch();
    if (batch && batch->holding() && !database.isAutocommit()) {
        ORV_LOG(7) << "orv::db::Transaction: Beginning transaction in the batch's.";
        prv_run(st_savepoint);
        m_batch = batch;
        m_batch->enterSavepoint();
        return;
    }
    ORV_LOG(7) << "orv::db::Transaction: Beginning transaction.";
    prv_run("begin deferred transaction;");
}

Transaction::~Transaction() noexcept(false) {
    if (m_committed) return;
    ORV_LOG(7) << "orv::db::Transaction: Rolling-back transaction.";
    try {
        if (m_batch) {
            prv_leave();
            // The store may have dropped the whole transaction meanwhile; the batch sees to that.
            if (!m_database->isAutocommit()) {
                prv_run(st_rollbackTo);
                prv_run(st_release);
            }
        } else {
            prv_run("rollback transaction;");
        }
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
    prv_run(m_batch ? st_release : "commit transaction;");
    m_committed = true;
    prv_leave();
}

void Transaction::prv_leave() {
    if (!m_batch) return;
    m_batch->leaveSavepoint();
    m_batch = nullptr;
}

void Transaction::prv_run(char const* sql) {
    Statement statement(*m_database, sql);
    Executor(statement).run();
}

}  // namespace orv::db
