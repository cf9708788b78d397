#include "runtime/db/Statement.h"

#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <sqlite3.h>

namespace orv::db {

Statement::Statement(Database& database, char const* sql) : m_database(&database) { prv_prepare(sql); }

Statement::Statement(Database& database, std::string const& sql) : m_database(&database) { prv_prepare(sql.c_str()); }

Statement::~Statement() { sqlite3_finalize(m_statement); }

void Statement::prv_prepare(char const* sql) {
    int result = sqlite3_prepare_v2(m_database->handle(), sql, -1, &m_statement, nullptr);
    if (result != SQLITE_OK) {
        ORV_LOG(2) << "orv::db::Statement: Error preparing statement; reason: " << m_database->errorMessage()
                   << "; statement was:\n"
                   << sql;
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw db_error("Error preparing statement", result);
    }
    int count = sqlite3_bind_parameter_count(m_statement);
    for (int index = 1; index <= count; ++index) {
        char const* name = sqlite3_bind_parameter_name(m_statement, index);
        char const* failure = nullptr;
        if (!name) {
            ORV_LOG(2) << "orv::db::Statement: Encountered anonymous parameter at index " << index
                       << "; anonymous parameters are not allowed.";
            failure = "Anonymous parameter found";
        } else if (name[0] == '\0') {
            ORV_LOG(2) << "orv::db::Statement: Encountered invalid empty parameter name at index " << index;
            failure = "Invalid empty parameter name found";
        } else if (name[0] == '?') {
            ORV_LOG(2) << "orv::db::Statement: Encountered numbered parameter at index " << index
                       << " with number=" << name << "; numbered parameters are not allowed.";
            failure = "Numbered parameter found";
        }
        if (failure) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            throw db_error(failure);
        }
    }
    m_parameterCount = static_cast<unsigned>(count);
}

std::string Statement::sql() const {
    char const* text = sqlite3_sql(m_statement);
    return text ? text : "<null statement>";
}

int Statement::parameterIndex(std::string const& name) const {
    int index = m_statement ? sqlite3_bind_parameter_index(m_statement, name.c_str()) : 0;
    if (index == 0) {
        ORV_LOG(2) << "orv::db::Statement: Unknown parameter \"" << name << "\"";
        throw db_name_error(name);
    }
    return index;
}

}  // namespace orv::db
