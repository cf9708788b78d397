// One SQLite connection, optionally kept at a versioned schema by numbered patch scripts.
#ifndef ORV_DB_DATABASE_H
#define ORV_DB_DATABASE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

namespace orv::db {

class Batch;
class Sqlite3;
class StatementCache;
class Statistics;

class Database {
public:
    struct Options {
        // Used by this process only: exclusive locking instead of a busy wait.
        bool isPrivate = false;
        // Temporary tables and indices in memory.
        bool tempStoreInMemory = false;
        // The planner's statistics kept true to the tables' sizes (see Statistics): refreshed at the
        // open, after many changes and at the close.
        bool keepStatistics = false;
        // The pages a transaction keeps in SQLite's cache before it spills them (SQLite's
        // cache_spill); 0 leaves SQLite's own. Under a small heap limit SQLite spills at once, and
        // each spill syncs the journal again before the commit's own syncs.
        int spillPages = 0;
    };
    // What a service's transaction keeps in memory under the process's 64 KB heap limit: a
    // request's pages (a text, a state, a feed's marks) until its commit.
    static constexpr int st_spillPages = 64;

    // scripts[0] is "" (version 0); scripts[v] turns version v-1 into v; the target is count-1.
    // A file that cannot be brought to the target is emptied and rebuilt; a transient failure
    // (busy, locked, I/O, cannot open) is raised instead and the file is left as it is. A new
    // (version 0) file gets the target's schema in one transaction: none of it or all of it.
    Database(Sqlite3& library, std::string const& path, char const* const* scripts, std::size_t count, Options options);
    Database(Sqlite3& library, std::string const& path, Options options);

    std::int64_t lastInsertRowId() const;
    // The rows the connection's statements changed since it opened: whether some work wrote at all.
    std::int64_t totalChanges() const;
    bool isAutocommit() const;
    // No caller's transaction is open: the connection is in autocommit, or holds only its batch's
    // transaction, in which each input's own transactions are savepoints (see Batch).
    bool outsideTransaction() const;
    // The batch the connection's inputs are handled in, or null; a batch sets itself while it lives.
    Batch* batch() const { return *m_batch; }
    void setBatch(Batch* batch) { *m_batch = batch; }
    // SQLite's result code of the last statement that failed on the connection (0: none yet), for
    // whoever learns of a failure later (a transaction the store rolled back by itself).
    int lastFailure() const { return *m_lastFailure; }
    void noteFailure(int resultCode);
    // The failures of the store itself (isTransient: full, failing, busy) noted so far, and the
    // result code of the last: whoever started some work learns that it met one, though what it
    // called swallowed it.
    std::uint64_t storeFailures() const { return m_storeFailures->count; }
    int lastStoreFailure() const { return m_storeFailures->last; }
    std::string errorMessage() const;
    std::int64_t userVersion();
    // The DuplicateExpected guards alive on the connection.
    int duplicatesExpected() const { return *m_duplicatesExpected; }
    void setDuplicatesExpected(int count) { *m_duplicatesExpected = count; }

    sqlite3* handle() const { return m_handle.get(); }
    std::string const& path() const { return m_path; }
    // The connection's prepared fixed statements (see CachedStatement).
    StatementCache& statements() { return *m_statements; }
    // The kept statistics, or null (Options::keepStatistics).
    Statistics* statistics() const { return m_statistics.get(); }
    // After the commit of the connection's transaction (a caller's or a batch's): the kept
    // statistics are refreshed when enough has changed since they were last checked, and the pages
    // a transaction past st_spillPages kept in memory are let go (Options::spillPages).
    void afterCommit();

    static constexpr int st_busyTimeoutMs = 20;
    static char const* const st_schemaTable;

private:
    // A new in-memory database, where the schema of the new file at path is built (the records name
    // that file).
    struct InMemory {};
    Database(InMemory, std::string const& path);

    void prv_open(Options options);
    void prv_pragma(std::string const& name, std::string const& value);
    void prv_enableForeignKeys();
    void prv_keepStatistics(Options options);
    void prv_spill(Options options);
    bool prv_openAndPatch(char const* const* scripts, std::size_t count, Options options);
    bool prv_patch(char const* const* scripts, std::size_t count);
    bool prv_create(char const* const* scripts, std::size_t count);
    [[noreturn]] void prv_transient(int resultCode);

    std::shared_ptr<sqlite3> m_handle;
    std::string m_path;
    // Shared by copies, as the connection; after the handle, so that the last copy finalizes the
    // statements before the connection closes.
    std::shared_ptr<StatementCache> m_statements;
    // Shared by copies, as the connection.
    std::shared_ptr<Batch*> m_batch = std::make_shared<Batch*>(nullptr);
    std::shared_ptr<int> m_lastFailure = std::make_shared<int>(0);
    std::shared_ptr<int> m_duplicatesExpected = std::make_shared<int>(0);
    struct StoreFailures {
        std::uint64_t count = 0;
        int last = 0;
    };
    std::shared_ptr<StoreFailures> m_storeFailures = std::make_shared<StoreFailures>();
    int m_spillPages = 0;
    // Shared by copies, as the connection; last, so that the last copy refreshes the statistics
    // before its statements are finalized and the connection closes.
    std::shared_ptr<Statistics> m_statistics;
};

// SQLite's code for a full disk (or file), whichever extended code carries it.
bool isFull(int resultCode);

// Busy, locked, I/O, cannot open, out of memory or disk, read-only: says nothing about the file's content.
bool isTransient(int resultCode);

}  // namespace orv::db

#endif
