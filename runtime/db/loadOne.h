// One record by a key: the record class's select, a condition on one parameter, and its row.
#ifndef PAV_DATA_DETAIL_LOADONE_H
#define PAV_DATA_DETAIL_LOADONE_H

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"

#include <string>
#include <type_traits>

namespace pav::data::detail {

// Runs select + condition with the key bound to parameter (a string or an integer id) and builds a
// Record from the first row; throws not_found(missing) when there is none.
template <typename Record, typename Key>
Record loadOne(db::MasterDb& database, std::string const& select, std::string const& condition,
               std::string const& parameter, Key const& key, std::string const& missing) {
    orv::db::Statement statement(database.m_database, select + condition);
    orv::db::Executor executor(statement);
    if constexpr (std::is_same_v<Key, std::string>) {
        executor.bindString(parameter, key);
    } else {
        executor.bindInt64(parameter, key);
    }
    if (!executor.nextRow()) {
        throw not_found(missing);
    }
    return Record(executor);
}

}  // namespace pav::data::detail

#endif
