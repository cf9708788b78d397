#include "runtime/db/Sqlite3.h"

#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/path.hpp>

#include <sqlite3.h>

namespace orv::db {

// Shuts the library down when destroyed, also when a later set-up step raises.
struct Sqlite3::Shutdown {
    ~Shutdown() { sqlite3_shutdown(); }
};

Sqlite3::Sqlite3() { prv_init(nullptr); }

Sqlite3::Sqlite3(boost::filesystem::path const& scratchDirectory) { prv_init(&scratchDirectory); }

void Sqlite3::prv_init(boost::filesystem::path const* scratchDirectory) {
    ORV_LOG(5) << "orv::db::Sqlite3: Initializing...";
    // Every database object lives on the one loop thread.
    int result = sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    if (result != SQLITE_OK) {
        ORV_LOG(2) << "orv::db::Sqlite3: Error configuring sqlite3 library; result=" << result;
        throw db_error("Error during configuration", result);
    }
    result = sqlite3_initialize();
    if (result != SQLITE_OK) {
        ORV_LOG(2) << "orv::db::Sqlite3: Error initializing sqlite3 library; result=" << result;
        throw db_error("Error during initialization", result);
    }
    std::unique_ptr<Shutdown> guard(new Shutdown);
    if (scratchDirectory) {
        std::string const directory = scratchDirectory->string();
        ORV_LOG(5) << "orv::db::Sqlite3: Configuring scratch space using directory \"" << directory << "\"";
        if (sqlite3_temp_directory) throw db_error("SQLite3 temp dir already set");
        sqlite3_temp_directory = sqlite3_mprintf("%s", directory.c_str());
    }
    setSoftHeapLimit(65536);
    ORV_LOG(5) << "orv::db::Sqlite3: Initialization complete for SQLite v" << sqlite3_libversion() << ".";
    m_guard = std::move(guard);
}

Sqlite3::~Sqlite3() {
    ORV_LOG(5) << "orv::db::Sqlite3: Shutting down.";
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = nullptr;
    m_guard.reset();
}

void Sqlite3::setSoftHeapLimit(std::int64_t bytes) {
    ORV_LOG(5) << "orv::db::Sqlite3: Soft heap limit set to " << bytes << " bytes";
    sqlite3_soft_heap_limit64(bytes);
}

}  // namespace orv::db
