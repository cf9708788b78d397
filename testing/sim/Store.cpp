#include "testing/sim/Store.h"

#include <sqlite3.h>

#include <boost/filesystem/operations.hpp>

#include <cstdlib>

namespace pav::testing::sim {

Store::Store(std::string path, Access access) : m_path(std::move(path)) {
    // Opening creates no file: one that is missing is a store that is not there.
    if (!boost::filesystem::exists(m_path)) throw unreadable(m_path + ": no such file");
    std::string const uri = "file:" + m_path + (access == Access::WhileRunning ? "?immutable=1" : "");
    int const flags = (access == Access::Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(uri.c_str(), &m_db, flags, nullptr) != SQLITE_OK) prv_fail("can't open");
    // A locked store waits a while: its service may be ending a transaction.
    sqlite3_busy_timeout(m_db, 5000);
}

Store::~Store() { sqlite3_close(m_db); }

void Store::prv_fail(std::string const& what) const {
    throw unreadable(m_path + ": " + what + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory"));
}

std::vector<Store::Row> Store::rows(std::string const& sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) prv_fail("can't read");
    std::vector<Row> out;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            auto const* bytes = static_cast<char const*>(sqlite3_column_blob(statement, i));
            row.emplace_back(bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement, i))) : "");
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) prv_fail("can't read");
    return out;
}

std::string Store::value(std::string const& sql) const {
    std::vector<Row> const found = rows(sql);
    if (found.empty() || found.front().empty()) throw unreadable(m_path + ": no value for " + sql);
    return found.front().front();
}

std::uint64_t Store::number(std::string const& sql) const { return std::strtoull(value(sql).c_str(), nullptr, 10); }

std::uint64_t Store::bytes() const {
    return number(
        "select (p.page_count - f.freelist_count) * s.page_size "
        "from pragma_page_count() p, pragma_freelist_count() f, pragma_page_size() s;");
}

void Store::change(std::string const& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string const reason = error ? error : "failed";
        sqlite3_free(error);
        throw unreadable(m_path + ": can't change: " + reason);
    }
}

}  // namespace pav::testing::sim
