// Process-wide set-up of the SQLite library: single-threaded, soft heap limit, scratch directory.
#ifndef ORV_DB_SQLITE3_H
#define ORV_DB_SQLITE3_H

#include <cstdint>
#include <memory>

namespace boost::filesystem {
class path;
}

namespace orv::db {

// One per process: built before the first Database, destroyed after the last one.
class Sqlite3 {
public:
    Sqlite3();
    // Temporary files go to the scratch directory.
    explicit Sqlite3(boost::filesystem::path const& scratchDirectory);
    ~Sqlite3();
    Sqlite3(Sqlite3 const&) = delete;
    Sqlite3& operator=(Sqlite3 const&) = delete;

    static void setSoftHeapLimit(std::int64_t bytes);

private:
    struct Shutdown;
    void prv_init(boost::filesystem::path const* scratchDirectory);

    std::unique_ptr<Shutdown> m_guard;
};

}  // namespace orv::db

#endif
