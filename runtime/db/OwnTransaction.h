// A transaction opened only when the caller holds none; inside the caller's it does nothing.
#ifndef PAV_DATA_DETAIL_OWNTRANSACTION_H
#define PAV_DATA_DETAIL_OWNTRANSACTION_H

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"

#include <boost/optional/optional.hpp>

namespace pav::data::detail {

class OwnTransaction {
public:
    explicit OwnTransaction(orv::db::Database& database) {
        if (database.isAutocommit()) m_transaction.emplace(database);
    }
    // Commits the transaction of its own; the caller's commits itself.
    void commit() {
        if (m_transaction) m_transaction->commit();
    }

private:
    boost::optional<orv::db::Transaction> m_transaction;
};

// Throws orv::db::db_error with the message when no transaction is open.
void requireTransaction(orv::db::Database& database, char const* message);

}  // namespace pav::data::detail

#endif
