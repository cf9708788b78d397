#include "pavcore/core/data/detail/OwnTransaction.h"

#include "runtime/db/exceptions.h"

namespace pav::data::detail {

void requireTransaction(orv::db::Database& database, char const* message) {
    if (database.isAutocommit()) throw orv::db::db_error(message);
}

}  // namespace pav::data::detail
