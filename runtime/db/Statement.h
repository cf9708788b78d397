// One prepared SQL statement with named parameters only ("@name").
#ifndef ORV_DB_STATEMENT_H
#define ORV_DB_STATEMENT_H

#include <string>

struct sqlite3_stmt;

namespace orv::db {

class Database;

class Statement {
public:
    // Throws db_error when the text does not compile or uses anonymous or numbered parameters.
    Statement(Database& database, char const* sql);
    Statement(Database& database, std::string const& sql);
    ~Statement();
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    // The text as SQLite holds it; "<null statement>" when there is none (an empty text).
    std::string sql() const;
    // 1-based; throws db_name_error for a name the statement does not have.
    int parameterIndex(std::string const& name) const;
    unsigned parameterCount() const { return m_parameterCount; }

    Database& database() const { return *m_database; }
    sqlite3_stmt* handle() const { return m_statement; }

private:
    void prv_prepare(char const* sql);

    Database* m_database;
    sqlite3_stmt* m_statement = nullptr;
    unsigned m_parameterCount = 0;
};

}  // namespace orv::db

#endif
