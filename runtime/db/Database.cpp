#include "runtime/db/Database.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/StatementCache.h"
#include "runtime/db/Statistics.h"
#include "runtime/db/detail/journalVfs.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/retry.h"
#include "runtime/os/sha1Hex.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace orv::db {

namespace {

char const st_recovery[] = "; recovery requires truncation of the existing database";
char const st_kept[] = "; the file is kept as it is, to be opened again";
char const st_createSchema[] =
    "create table _schema_ (hash text not null);"
    "insert into _schema_ (hash) values ('da39a3ee5e6b4b0d3255bfef95601890afd80709');";

void closeHandle(sqlite3* handle) {
    int result = sqlite3_close(handle);
    if (result != SQLITE_OK) ORV_LOG(2) << "orv::db::detail::Database: Error closing database handle; code=" << result;
}

// Every statement the connection compiles passes here: one that changes the schema empties the
// statement cache before its next use (SQLite re-prepares a kept statement, but one naming what is
// gone would fail only when it runs).
int watchSchema(void* cache, int action, char const*, char const*, char const*, char const*) {
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE: static_cast<StatementCache*>(cache)->schemaChanging(); break;
    default: break;
    }
    return SQLITE_OK;
}

std::string hashOfVersion(char const* const* scripts, std::size_t version) {
    std::string hash;
    os::sha1Hex(hash, scripts, version + 1);
    return hash;
}

// Raised past the schema check's own recovery, to the caller.
struct transient_failure : virtual db_error {
    transient_failure(std::string const& message, int resultCode)
        : std::runtime_error("orv::db::db_error: " + message), db_error(message, resultCode) {}
};

}  // namespace

char const* const Database::st_schemaTable = "_schema_";

bool isTransient(int resultCode) {
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL: return true;
    default: return false;
    }
}

bool isFull(int resultCode) { return (resultCode & 0xFF) == SQLITE_FULL; }

void Database::noteFailure(int resultCode) {
    *m_lastFailure = resultCode;
    if (!isTransient(resultCode)) return;
    ++m_storeFailures->count;
    m_storeFailures->last = resultCode;
}

Database::Database(Sqlite3&, std::string const& path, Options options)
    : m_path(path), m_statements(std::make_shared<StatementCache>()) {
    prv_open(options);
    prv_enableForeignKeys();
    prv_spill(options);
    prv_keepStatistics(options);
}

Database::Database(Sqlite3&, std::string const& path, char const* const* scripts, std::size_t count, Options options)
    : m_path(path), m_statements(std::make_shared<StatementCache>()) {
    if (!prv_openAndPatch(scripts, count, options)) {
        ORV_LOG(2) << "orv::db::Database: Couldn't successfully patch database to current version; truncating existing "
                      "database file="
                   << m_path << " to recreate";
        m_handle.reset();
        os::retryTimed("truncate", [this] { return ::truncate(m_path.c_str(), 0); });
        if (!prv_openAndPatch(scripts, count, options)) {
            ORV_LOG(2) << "orv::db::Database: Can't recreate database in file=" << m_path
                       << " from scratch after patching failed";
            throw db_error("Failure while attempting to recover from patching failure.");
        }
    }
    prv_enableForeignKeys();
    prv_spill(options);
    prv_keepStatistics(options);
}

Database::Database(InMemory, std::string const& path) : m_path(path), m_statements(std::make_shared<StatementCache>()) {
    sqlite3* handle = nullptr;
    int const result = sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    m_handle.reset(handle, &closeHandle);
    if (result != SQLITE_OK) throw db_error("Unable to open an in-memory database", result);
    sqlite3_set_authorizer(handle, &watchSchema, m_statements.get());
    sqlite3_extended_result_codes(handle, 1);
}

void Database::prv_open(Options options) {
    ORV_LOG(5) << "orv::db::Database: Checking for existing database file [" << m_path << "].";
    struct stat info {};
    bool exists = ::stat(m_path.c_str(), &info) == 0;
    if (!exists) ORV_LOG(5) << "orv::db::Database: Database file [" << m_path << "] does not exist; will be created";
    ORV_LOG(5) << "orv::db::Database: Opening " << (exists ? "" : "(and creating) ") << "database file [" << m_path
               << "].";

    sqlite3* handle = nullptr;
    // Over whichever VFS is the default now (a test may have made its own the default).
    char const* const vfs = detail::journalVfsOver(sqlite3_vfs_find(nullptr));
    int result = sqlite3_open_v2(m_path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    m_handle.reset(handle, &closeHandle);
    if (result != SQLITE_OK) {
        ORV_LOG(2) << "orv::db::Database: Error opening database file [" << m_path << "]; code=" << result
                   << "; message: " << (handle ? sqlite3_errmsg(handle) : "<none>");
        throw db_error("Unable to open database file", result);
    }

    sqlite3_set_authorizer(handle, &watchSchema, m_statements.get());
    result = sqlite3_extended_result_codes(handle, 1);
    if (result != SQLITE_OK)
        ORV_LOG(3) << "orv::db::Database: Can't enable extended error codes; result=" << result << ": "
                   << sqlite3_errmsg(handle);
    if (options.isPrivate) {
        prv_pragma("locking_mode", "exclusive");
        ORV_LOG(5) << "orv::db::Database: Optimizations tuned for private use";
    } else {
        ORV_LOG(5) << "orv::db::Database: Enabling busy wait of " << st_busyTimeoutMs << " milliseconds";
        result = sqlite3_busy_timeout(handle, st_busyTimeoutMs);
        if (result != SQLITE_OK) {
            ORV_LOG(2) << "orv::db::Database: Error enabling busy wait of " << st_busyTimeoutMs
                       << "milliseconds; code=" << result << "; message: " << sqlite3_errmsg(handle);
            throw db_error("Couldn't enable busy wait", result);
        }
    }
    prv_pragma("journal_mode", "truncate");
    if (options.tempStoreInMemory) {
        ORV_LOG(5) << "orv::db::Database: Setting SQLite3 temp storage to in-memory";
        prv_pragma("temp_store", "memory");
    }
}

void Database::prv_pragma(std::string const& name, std::string const& value) {
    std::string const text = "pragma " + name + "=" + value;
    int result = sqlite3_exec(m_handle.get(), text.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        ORV_LOG(2) << "orv::db::Database: Error issuing \"" << text << "\"; code=" << result
                   << "; message: " << sqlite3_errmsg(m_handle.get());
        throw db_error("Couldn't issue config pragma", result);
    }
}

void Database::prv_enableForeignKeys() {
    ORV_LOG(5) << "orv::db::Database: Enabling foreign key constraints";
    prv_pragma("foreign_keys", "1");
    ORV_LOG(5) << "orv::db::Database: Prepared statement parameter limit is "
               << sqlite3_limit(m_handle.get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

void Database::prv_spill(Options options) {
    m_spillPages = options.spillPages;
    if (options.spillPages > 0) prv_pragma("cache_spill", std::to_string(options.spillPages));
}

void Database::prv_keepStatistics(Options options) {
    if (!options.keepStatistics) return;
    m_statistics = std::make_shared<Statistics>(m_handle.get());
    m_statistics->refresh();
}

void Database::afterCommit() {
    if (m_statistics) m_statistics->afterCommit();
    if (m_spillPages <= st_spillPages) return;
    // A large transaction's pages, clean once committed, would stay in the cache: the heap limit
    // does not take them back by itself.
    int used = 0;
    int highest = 0;
    sqlite3_db_status(m_handle.get(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    if (used > st_spillPages * 4096) sqlite3_db_release_memory(m_handle.get());
}

void Database::prv_transient(int resultCode) {
    ORV_LOG(2) << "orv::db::Database: Leaving database file=" << m_path
               << " as it is after a transient failure; result=" << resultCode;
    throw transient_failure("Transient failure while checking schema of database file=" + m_path, resultCode);
}

bool Database::prv_openAndPatch(char const* const* scripts, std::size_t count, Options options) {
    if (count == 0) throw db_error("Patches for " + m_path + " has invalid count=" + std::to_string(count));
    try {
        prv_open(options);
        if (userVersion() == 0) return prv_create(scripts, count);
        return prv_patch(scripts, count);
    } catch (transient_failure const&) {
        throw;
    } catch (db_error const& e) {
        ORV_LOG(2) << "orv::db::Database: Error issuing command to check or update schema version of database file="
                   << m_path << "; reason: " << e.what();
        // A busy or unreadable file says nothing about its schema; emptying it would lose the user's data.
        if (isTransient(e.resultCode())) prv_transient(e.resultCode());
        return false;
    }
}

// A new file's schema is built in memory by the same scripts, as a file is patched, and copied into
// the file in one transaction: a few syncs where a statement at a time took one commit each (about
// 1,850 syncs for the master database), and a crash leaves the file empty, for the next start to
// build again, or whole. The copy is the same pages: schema text, settings and rows alike.
bool Database::prv_create(char const* const* scripts, std::size_t count) {
    ORV_LOG(5) << "orv::db::Database: Creating the schema of new database file=" << m_path << " in memory";
    Database built(InMemory(), m_path);
    if (!built.prv_patch(scripts, count)) return false;
    sqlite3_backup* backup = sqlite3_backup_init(m_handle.get(), "main", built.handle(), "main");
    if (!backup) {
        int const result = sqlite3_extended_errcode(m_handle.get());
        ORV_LOG(2) << "orv::db::Database: Can't copy the new schema into file=" << m_path << "; result=" << result
                   << ": " << sqlite3_errmsg(m_handle.get()) << (isTransient(result) ? st_kept : st_recovery);
        if (isTransient(result)) prv_transient(result);
        return false;
    }
    int const stepped = sqlite3_backup_step(backup, -1);
    int const result = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || result != SQLITE_OK) {
        int const failure = stepped != SQLITE_DONE ? stepped : result;
        ORV_LOG(2) << "orv::db::Database: Error copying the new schema into file=" << m_path << "; result=" << failure
                   << ": " << sqlite3_errmsg(m_handle.get()) << (isTransient(failure) ? st_kept : st_recovery);
        if (isTransient(failure)) prv_transient(failure);
        return false;
    }
    // The connection's statements were made against the empty file.
    m_statements->schemaChanging();
    ORV_LOG(5) << "orv::db::Database: Copied the new schema into file=" << m_path;
    return true;
}

bool Database::prv_patch(char const* const* scripts, std::size_t count) {
    std::int64_t const target = static_cast<std::int64_t>(count) - 1;
    std::int64_t version = userVersion();
    ORV_LOG(5) << "orv::db::Database: Database file=" << m_path << " has schema version " << version;
    if (version < 0) {
        ORV_LOG(2) << "orv::db::Database: Database file=" << m_path << " version " << version
                   << " indicates previous patch failed or was interrupted" << st_recovery;
        return false;
    }
    if (version > target) {
        ORV_LOG(2) << "orv::db::Database: Database file=" << m_path << " version " << version
                   << " is newer than target version " << target << "; presuming downgrade situation" << st_recovery;
        return false;
    }
    sqlite3* handle = m_handle.get();
    if (version == 0) {
        ORV_LOG(6) << "orv::db::Database: Creating \"" << st_schemaTable << "\" table since (new) database has version "
                   << 0;
        int result = sqlite3_exec(handle, st_createSchema, nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) {
            // A full or failing disk says nothing about the file: it stays for the next try.
            ORV_LOG(2) << "orv::db::Database: Error creating \"" << st_schemaTable << "\" table in file=" << m_path
                       << " version " << 0 << "; result=" << result << ": " << sqlite3_errmsg(handle)
                       << (isTransient(result) ? st_kept : st_recovery);
            if (isTransient(result)) prv_transient(result);
            return false;
        }
    }

    std::string stored;
    {
        Statement select(*this, "select hash from _schema_;");
        Executor executor(select);
        stored = executor.requireRow().getString();
    }
    ORV_LOG(5) << "orv::db::Database: Database file=" << m_path << " has stored hash " << stored;

    std::string expected = hashOfVersion(scripts, static_cast<std::size_t>(version));
    if (version == target) {
        if (stored == expected) {
            ORV_LOG(5) << "orv::db::Database: Database file=" << m_path << " version " << version
                       << " is current and schema hash " << stored << " matches current";
            return true;
        }
        ORV_LOG(2) << "orv::db::Database: Database file=" << m_path << " version " << version
                   << " is current, but database hash " << stored << " doesn't match current hash " << expected
                   << st_recovery;
        return false;
    }
    if (stored != expected) {
        ORV_LOG(2) << "orv::db::Database: Database file=" << m_path << " version " << version
                   << " is older than target version " << target << ", but database hash " << stored
                   << " doesn't match that version's expected hash " << expected << st_recovery;
        return false;
    }
    for (std::int64_t w = version + 1; w <= target; ++w) {
        ORV_LOG(5) << "orv::db::Database: Patching file=" << m_path << " from version " << (w - 1) << " to " << w;
        int result = sqlite3_exec(handle, scripts[w], nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) {
            ORV_LOG(2) << "orv::db::Database: Error patching file=" << m_path << " from version " << (w - 1) << " to "
                       << w << "; result=" << result << ": " << sqlite3_errmsg(handle);
            if (isTransient(result)) prv_transient(result);
            return false;
        }
        std::int64_t found = userVersion();
        if (found != w) {
            ORV_LOG(2) << "orv::db::Database: After applying patch to file=" << m_path << ", database was version "
                       << found << "; expected " << w;
            return false;
        }
        std::string hash = hashOfVersion(scripts, static_cast<std::size_t>(w));
        Statement update(*this, "update _schema_ set hash = @h;");
        Executor(update).bindString("@h", hash).run();
        ORV_LOG(5) << "orv::db::Database: Updated database file=" << m_path << " schema to version " << w
                   << " with hash " << hash;
    }
    return true;
}

std::int64_t Database::lastInsertRowId() const {
    sqlite3_int64 id = sqlite3_last_insert_rowid(m_handle.get());
    if (id == 0) throw db_error("Error retrieving last insert rowid: no rows have been inserted");
    return id;
}

std::int64_t Database::totalChanges() const { return sqlite3_total_changes64(m_handle.get()); }

bool Database::isAutocommit() const { return sqlite3_get_autocommit(m_handle.get()) != 0; }

bool Database::outsideTransaction() const {
    if (isAutocommit()) return true;
    Batch const* const held = batch();
    return held && held->holding() && held->savepoints() == 0;
}

std::string Database::errorMessage() const { return sqlite3_errmsg(m_handle.get()); }

std::int64_t Database::userVersion() {
    Statement statement(*this, "pragma user_version;");
    Executor executor(statement);
    return executor.requireRow().getInt64();
}

}  // namespace orv::db
