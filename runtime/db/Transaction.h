// A deferred transaction that rolls back unless committed. While the connection's batch holds its
// transaction (see Batch), it is a savepoint in it: committing keeps its work for the batch's
// commit, rolling back undoes its work alone.
#ifndef ORV_DB_TRANSACTION_H
#define ORV_DB_TRANSACTION_H

namespace orv::db {

class Batch;
class Database;

class Transaction {
public:
    explicit Transaction(Database& database);
    // Rolls back when not committed. A failed rollback raises std::runtime_error, except while
    // another exception unwinds the stack: then it is only logged.
    ~Transaction() noexcept(false);
    Transaction(Transaction const&) = delete;
    Transaction& operator=(Transaction const&) = delete;

    // Later calls do nothing. A transaction the store rolled back by itself raises db_error with the
    // result code of the failure that ended it.
    void commit();

private:
    void prv_run(char const* sql);
    void prv_leave();

    Database* m_database;
    // The batch this is a savepoint of, if any.
    Batch* m_batch = nullptr;
    bool m_committed = false;
    int m_uncaught;
};

}  // namespace orv::db

#endif
