#include "runtime/db/DuplicateExpected.h"

#include "runtime/db/Database.h"

#include <sqlite3.h>

namespace orv::db {

DuplicateExpected::DuplicateExpected(Database& database) : m_database(database) {
    m_database.setDuplicatesExpected(m_database.duplicatesExpected() + 1);
}

DuplicateExpected::~DuplicateExpected() { m_database.setDuplicatesExpected(m_database.duplicatesExpected() - 1); }

int DuplicateExpected::severityOf(Database const& database, int resultCode) {
    return isDuplicate(resultCode) && database.duplicatesExpected() > 0 ? 6 : 2;
}

bool isDuplicate(int resultCode) {
    return resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY;
}

}  // namespace orv::db
