// A transaction opened only when the caller holds none; inside the caller's it does nothing. Under
// a batch's transaction alone it is a savepoint in it (see Transaction).
#ifndef ORV_DB_OWNTRANSACTION_H
#define ORV_DB_OWNTRANSACTION_H

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"

#include <boost/optional/optional.hpp>

namespace orv::db {

class OwnTransaction {
public:
    explicit OwnTransaction(Database& database) {
        if (database.outsideTransaction()) m_transaction.emplace(database);
    }
    // Commits the transaction of its own; the caller's commits itself.
    void commit() {
        if (m_transaction) m_transaction->commit();
    }

private:
    boost::optional<Transaction> m_transaction;
};

// Throws orv::db::db_error with the message when no transaction is open.
void requireTransaction(Database& database, char const* message);

}  // namespace orv::db

#endif
