// One record by a key: the record's select with a condition on one parameter, and its row.
#ifndef ORV_DB_LOADONE_H
#define ORV_DB_LOADONE_H

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"

#include <string>
#include <type_traits>

namespace orv::db {

// Runs sql with the key (a string or an integer id) bound to parameter and builds a Record from the
// first row; throws notFound when there is none.
template <typename Record, typename Key, typename NotFound>
Record loadOne(Database& database, std::string const& sql, std::string const& parameter, Key const& key,
               NotFound const& notFound) {
    CachedStatement statement(database, sql);
    Executor executor(statement);
    if constexpr (std::is_same_v<Key, std::string>) {
        executor.bindString(parameter, key);
    } else {
        executor.bindInt64(parameter, key);
    }
    if (!executor.nextRow()) {
        throw notFound;
    }
    return Record(executor);
}

}  // namespace orv::db

#endif
