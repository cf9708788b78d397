// A set-up SQLite library and a private folder for database files.
#ifndef ORV_RUNTIME_TESTS_DBFIXTURE_H
#define ORV_RUNTIME_TESTS_DBFIXTURE_H

#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/db/Statement.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace pav::testing {

class DbFixture : public ::testing::Test {
protected:
    std::unique_ptr<orv::db::Database> openPlain(std::string const& name = "plain.db") {
        return std::make_unique<orv::db::Database>(m_library, m_dir.file(name), orv::db::Database::Options{});
    }
    // Runs one statement that needs no parameters and returns no rows.
    static void exec(orv::db::Database& database, std::string const& sql) {
        orv::db::Statement statement(database, sql);
        orv::db::Executor(statement).run();
    }
    // Sets a file's state behind the mechanism's back, with a plain connection.
    static void tamper(std::string const& path, std::string const& sql) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &handle));
        char* error = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error)) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(handle);
    }
    static std::int64_t count(orv::db::Database& database, std::string const& table) {
        orv::db::Statement statement(database, "select count(*) from " + table + ";");
        orv::db::Executor executor(statement);
        return executor.requireRow().getInt64();
    }

    TempDir m_dir;
    orv::db::Sqlite3 m_library;
};

}  // namespace pav::testing

#endif
