#include "runtime/db/CachedStatement.h"

#include "runtime/db/Database.h"
#include "runtime/db/Statement.h"

namespace orv::db {

CachedStatement::CachedStatement(Database& database, std::string_view sql)
    : m_cache(database.statements()), m_lease(m_cache.take(database, sql)) {}

CachedStatement::~CachedStatement() { m_cache.give(m_lease); }

}  // namespace orv::db
