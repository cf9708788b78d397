// A deferred transaction that rolls back unless committed.
#ifndef ORV_DB_TRANSACTION_H
#define ORV_DB_TRANSACTION_H

namespace orv::db {

class Database;

class Transaction {
public:
    explicit Transaction(Database& database);
    // Rolls back when not committed. A failed rollback raises std::runtime_error, except while
    // another exception unwinds the stack: then it is only logged.
    ~Transaction() noexcept(false);
    Transaction(Transaction const&) = delete;
    Transaction& operator=(Transaction const&) = delete;

    // Later calls do nothing.
    void commit();

private:
    void prv_run(char const* sql);

    Database* m_database;
    bool m_committed = false;
    int m_uncaught;
};

}  // namespace orv::db

#endif
