// A savepoint: the part of a request that must stand or fall on its own while the request's own
// transaction goes on. Rolled back and released unless released first.
#ifndef PAV_CORE_DETAIL_SAVEPOINT_H
#define PAV_CORE_DETAIL_SAVEPOINT_H

namespace orv::db {
class Database;
}

namespace pav::core::detail {

class Savepoint {
public:
    explicit Savepoint(orv::db::Database& database);
    // A failed rollback is only logged: the request's transaction still rolls back on failure.
    ~Savepoint();
    Savepoint(Savepoint const&) = delete;
    Savepoint& operator=(Savepoint const&) = delete;
    // Keeps the changes made since construction.
    void release();

private:
    void prv_run(char const* sql);

    orv::db::Database& m_database;
    bool m_released = false;
};

}  // namespace pav::core::detail

#endif
