#include "runtime/db/Transaction.h"

#include "runtime/db/Batch.h"
#include "runtime/db/CachedStatement.h"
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
    if (batch) batch->requireTransaction();
    if (batch && batch->holding()) {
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
    bool const inBatch = m_batch != nullptr;
    prv_leave();
    // A failed write or commit (full disk, I/O error) may have rolled the store's transaction back
    // already: nothing is left to undo (a batch's transaction is the batch's to handle).
    if (m_database->isAutocommit()) {
        ORV_LOG(5) << "orv::db::Transaction: The store's transaction has ended already; nothing to roll back";
        return;
    }
    try {
        if (inBatch) {
            prv_run(st_rollbackTo);
            prv_run(st_release);
        } else {
            prv_run("rollback transaction;");
        }
    } catch (std::exception const& e) {
        // Throwing while another exception unwinds would end the process: that failure goes on alone.
        bool const unwinding = std::uncaught_exceptions() > m_uncaught;
        ORV_LOG(2) << "orv::db::Transaction: Can't roll back the transaction: " << e.what()
                   << (unwinding ? "; the failure that ended it goes on to the caller" : "; raising it to the caller");
        if (unwinding) return;
        throw std::runtime_error("orv::db::Transaction: Failed to roll back database transaction");
    }
}

void Transaction::commit() {
    if (m_committed) return;
    // The store rolled it back by itself (a full disk, an I/O error): its work is lost to the
    // failure that ended it, which the caller hears rather than that nothing is left to commit.
    if (m_database->isAutocommit())
        throw db_error("The store rolled the transaction back; nothing of it was kept", m_database->lastFailure());
    ORV_LOG(7) << "orv::db::Transaction: Committing transaction.";
    bool const own = m_batch == nullptr;
    prv_run(own ? "commit transaction;" : st_release);
    m_committed = true;
    prv_leave();
    if (own) m_database->afterCommit();
}

void Transaction::prv_leave() {
    if (!m_batch) return;
    m_batch->leaveSavepoint();
    m_batch = nullptr;
}

void Transaction::prv_run(char const* sql) {
    // Each transaction runs these: compiled once, from the connection's cache.
    CachedStatement const statement(*m_database, sql);
    Executor(statement).run();
}

}  // namespace orv::db
