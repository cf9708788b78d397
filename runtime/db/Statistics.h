// The query planner's statistics of one store (the rows of sqlite_stat1), kept true to its tables'
// sizes over the store's life. SQLite plans every statement from them: a table its statistics say
// holds one row (as a new store's say, analysed while empty) is read whole inside the loop over
// another table's rows, where a search by key reads one, and an unanalysed table beside analysed
// ones is taken for a million rows.
//
// A table's statistics are stale when it has rows and none, when its rows and the rows they say
// differ tenfold (either counted as at least one), or when an index made since it was analysed has
// none (a partial index, which has none while empty, excepted): refresh() analyses those tables, each index read
// only as far as SQLite's analysis limit (st_analysisLimit rows), in one transaction. The connection
// refreshes them when the store opens (a store an older version or a crash left), at the first
// commit after changes as many as its tables held at the last check (at least st_minChanges), when
// no statement runs, and when it closes, followed there by SQLite's own "pragma optimize". SQLite
// 3.40's optimize alone analyses only the tables without statistics: it leaves a stale row as it is.
#ifndef ORV_DB_STATISTICS_H
#define ORV_DB_STATISTICS_H

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::db {

class Statistics {
public:
    static constexpr int st_analysisLimit = 400;
    static constexpr std::int64_t st_staleFactor = 10;
    static constexpr std::int64_t st_minChanges = 1000;

    // A table, its rows, the rows its statistics say (-1: none), and whether one of its indexes
    // (not a partial one) has no statistics.
    struct Table {
        std::string name;
        std::int64_t rows = 0;
        std::int64_t said = -1;
        bool indexUnsaid = false;
        bool stale() const;
    };

    // The connection stays open while this lives; sets its analysis limit.
    explicit Statistics(sqlite3* handle);
    // Refreshes the statistics before the connection closes.
    ~Statistics();
    Statistics(Statistics const&) = delete;
    Statistics& operator=(Statistics const&) = delete;

    // Each table of the store with its rows and what its statistics say.
    std::vector<Table> tables() const;
    // Analyses the stale tables; the names of those analysed. Outside a transaction only (else
    // nothing); a failure (a full disk) is logged and leaves the statistics as they were.
    std::vector<std::string> refresh();
    // After a commit: refresh() once the changes since the last check are enough and no
    // statement of the connection is running.
    void afterCommit();

private:
    bool prv_running() const;

    sqlite3* m_handle;
    // The connection's changes at the last check, and the rows its tables held then.
    std::int64_t m_checkedAt = 0;
    std::int64_t m_rows = 0;
};

}  // namespace orv::db

#endif
