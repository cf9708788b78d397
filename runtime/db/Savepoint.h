// A named savepoint: the work done since it was set is undone unless it is released. Inside a
// transaction it undoes one part of it and keeps the rest; outside one it acts as a transaction.
#ifndef ORV_DB_SAVEPOINT_H
#define ORV_DB_SAVEPOINT_H

#include <string>

namespace orv::db {

class Database;

class Savepoint {
public:
    // The name is the caller's constant, never outside input.
    Savepoint(Database& database, std::string name);
    // Rolls back to the savepoint and drops it when not released. A failure raises
    // std::runtime_error, except while another exception unwinds the stack: then it is only logged.
    ~Savepoint() noexcept(false);
    Savepoint(Savepoint const&) = delete;
    Savepoint& operator=(Savepoint const&) = delete;

    // Keeps the work; later calls do nothing. When the store rolled back the transaction it was in,
    // raises db_error with the result code of the failure that ended it.
    void release();

private:
    void prv_run(std::string const& sql);

    Database* m_database;
    std::string m_name;
    bool m_released = false;
    int m_uncaught;
};

}  // namespace orv::db

#endif
