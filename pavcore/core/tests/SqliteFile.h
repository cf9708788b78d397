// A database file opened with the plain SQLite library, as an outside view of what the
// data store wrote.
#ifndef PAV_CORE_TESTS_SQLITEFILE_H
#define PAV_CORE_TESTS_SQLITEFILE_H

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace pav::test {

class SqliteFile {
public:
    explicit SqliteFile(std::string const& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
            std::string const message = sqlite3_errmsg(m_db);
            sqlite3_close(m_db);
            throw std::runtime_error("open " + path + ": " + message);
        }
    }
    ~SqliteFile() { sqlite3_close(m_db); }
    SqliteFile(SqliteFile const&) = delete;
    SqliteFile& operator=(SqliteFile const&) = delete;

    // Runs a batch; throws with SQLite's message.
    void exec(std::string const& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string const message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }
    // Runs a batch; false on failure.
    bool tryExec(std::string const& sql) {
        char* error = nullptr;
        int const rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }
    // Every row of the query: columns joined by "|", rows ended by "\n"; NULL as "NULL".
    std::string query(std::string const& sql) {
        std::string out;
        char* error = nullptr;
        auto const callback = [](void* data, int n, char** values, char**) {
            auto& text = *static_cast<std::string*>(data);
            for (int i = 0; i < n; ++i) {
                if (i) text += '|';
                text += values[i] ? values[i] : "NULL";
            }
            text += '\n';
            return 0;
        };
        if (sqlite3_exec(m_db, sql.c_str(), callback, &out, &error) != SQLITE_OK) {
            std::string const message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + ": " + sql);
        }
        return out;
    }
    // The first column of the first row.
    std::string value(std::string const& sql) {
        std::string const rows = query(sql);
        auto const end = rows.find_first_of("|\n");
        return rows.substr(0, end);
    }
    long long number(std::string const& sql) { return std::stoll(value(sql)); }

private:
    sqlite3* m_db = nullptr;
};

}  // namespace pav::test

#endif
