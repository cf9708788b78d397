#include "runtime/db/OwnTransaction.h"

#include "runtime/db/exceptions.h"

namespace orv::db {

void requireTransaction(Database& database, char const* message) {
    if (database.outsideTransaction()) throw db_error(message);
}

}  // namespace orv::db
