// A fixed statement from its connection's cache, held for the length of a scope: prepared the first
// time its text runs, reused after. Use it like a Statement (Executor executor(statement)).
#ifndef ORV_DB_CACHEDSTATEMENT_H
#define ORV_DB_CACHEDSTATEMENT_H

#include "runtime/db/StatementCache.h"

#include <string_view>

namespace orv::db {

class Database;
class Statement;

class CachedStatement {
public:
    // Throws db_error as Statement's constructor.
    CachedStatement(Database& database, std::string_view sql);
    ~CachedStatement();
    CachedStatement(CachedStatement const&) = delete;
    CachedStatement& operator=(CachedStatement const&) = delete;

    Statement& statement() const { return *m_lease.statement; }
    // Not from a temporary: the statement would go back to the cache while its Executor runs it.
    operator Statement&() const& { return *m_lease.statement; }
    operator Statement&() const&& = delete;

private:
    StatementCache& m_cache;
    StatementCache::Lease m_lease;
};

}  // namespace orv::db

#endif
