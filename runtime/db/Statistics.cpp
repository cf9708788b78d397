#include "runtime/db/Statistics.h"

#include "runtime/log/SlogHelper.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace orv::db {

namespace {

char const st_className[] = "orv::db::Statistics";

// Runs the statement, giving each row to the reader; false (logged) when it fails.
bool eachRow(sqlite3* handle, std::string const& sql, std::function<void(sqlite3_stmt*)> const& reader) {
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare_v2(handle, sql.c_str(), -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> const statement(raw, &sqlite3_finalize);
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(raw);
        if (result == SQLITE_ROW) reader(raw);
    }
    if (result == SQLITE_DONE) return true;
    ORV_LOG(4) << st_className << ": \"" << sql << "\" failed; result=" << result << ": " << sqlite3_errmsg(handle);
    return false;
}

bool run(sqlite3* handle, std::string const& sql) {
    return eachRow(handle, sql, [](sqlite3_stmt*) {});
}

std::string quoted(std::string const& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string text(sqlite3_stmt* statement, int column) {
    unsigned char const* value = sqlite3_column_text(statement, column);
    return value ? reinterpret_cast<char const*>(value) : "";
}

}  // namespace

bool Statistics::Table::stale() const {
    if (said < 0) return rows > 0;
    if (indexUnsaid && rows > 0) return true;
    std::int64_t const now = std::max<std::int64_t>(rows, 1);
    std::int64_t const then = std::max<std::int64_t>(said, 1);
    return now >= st_staleFactor * then || then >= st_staleFactor * now;
}

Statistics::Statistics(sqlite3* handle) : m_handle(handle) {
    run(m_handle, "pragma analysis_limit = " + std::to_string(st_analysisLimit) + ";");
}

Statistics::~Statistics() {
    refresh();
    // As SQLite asks of a long-lived connection before it closes; bounded by the analysis limit.
    if (sqlite3_get_autocommit(m_handle)) run(m_handle, "pragma optimize;");
}

std::vector<Statistics::Table> Statistics::tables() const {
    std::vector<Table> out;
    bool analysed = false;
    eachRow(m_handle,
            "select name from sqlite_schema where type = 'table' and name not like 'sqlite\\_%' escape '\\' "
            "order by name;",
            [&out](sqlite3_stmt* row) {
                out.push_back(Table{text(row, 0), 0, -1, false});
            });
    eachRow(m_handle, "select 1 from sqlite_schema where type = 'table' and name = 'sqlite_stat1';",
            [&analysed](sqlite3_stmt*) { analysed = true; });
    std::map<std::string, std::int64_t> said;
    std::map<std::string, bool> unsaid;
    // The first number of each row is the rows of its index, or of the table that has none.
    if (analysed) {
        eachRow(m_handle, "select tbl, max(cast(stat as integer)) from sqlite_stat1 group by tbl;",
                [&said](sqlite3_stmt* row) { said[text(row, 0)] = sqlite3_column_int64(row, 1); });
        eachRow(m_handle,
                "select distinct T.name from sqlite_schema T join pragma_index_list(T.name) I "
                "where T.type = 'table' and I.partial = 0 "
                "and not exists (select 1 from sqlite_stat1 S where S.tbl = T.name and S.idx = I.name);",
                [&unsaid](sqlite3_stmt* row) { unsaid[text(row, 0)] = true; });
    }
    for (Table& table : out) {
        table.indexUnsaid = unsaid.count(table.name) != 0;
        eachRow(m_handle, "select count(*) from " + quoted(table.name) + ";",
                [&table](sqlite3_stmt* row) { table.rows = sqlite3_column_int64(row, 0); });
        auto const found = said.find(table.name);
        if (found != said.end()) table.said = found->second;
    }
    return out;
}

std::vector<std::string> Statistics::refresh() {
    std::vector<std::string> analysed;
    if (!sqlite3_get_autocommit(m_handle)) return analysed;
    auto const begun = std::chrono::steady_clock::now();
    std::vector<Table> const all = tables();
    m_checkedAt = sqlite3_total_changes64(m_handle);
    m_rows = 0;
    std::ostringstream said;
    for (Table const& table : all) {
        m_rows += table.rows;
        if (!table.stale()) continue;
        analysed.push_back(table.name);
        said << (analysed.size() > 1 ? ", " : "") << table.name << " (" << table.said << " to " << table.rows << ")";
    }
    if (analysed.empty()) return analysed;
    bool done = run(m_handle, "begin;");
    for (std::string const& name : analysed)
        if (done) done = run(m_handle, "analyze " + quoted(name) + ";");
    if (done) done = run(m_handle, "commit;");
    if (!done) {
        if (!sqlite3_get_autocommit(m_handle)) run(m_handle, "rollback;");
        ORV_LOG(4) << st_className << ": Can't analyse the tables whose statistics are stale: " << said.str();
        analysed.clear();
        return analysed;
    }
    m_checkedAt = sqlite3_total_changes64(m_handle);
    auto const took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    ORV_LOG(5) << st_className
               << ": Analysed the tables whose statistics were stale (rows said to rows): " << said.str() << "; in "
               << took << " ms";
    return analysed;
}

void Statistics::afterCommit() {
    std::int64_t const changes = sqlite3_total_changes64(m_handle) - m_checkedAt;
    if (changes < std::max(st_minChanges, m_rows) || prv_running()) return;
    refresh();
}

bool Statistics::prv_running() const {
    for (sqlite3_stmt* statement = sqlite3_next_stmt(m_handle, nullptr); statement;
         statement = sqlite3_next_stmt(m_handle, statement))
        if (sqlite3_stmt_busy(statement)) return true;
    return false;
}

}  // namespace orv::db
