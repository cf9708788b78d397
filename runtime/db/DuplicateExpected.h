// While one lives, a statement of the connection that a UNIQUE or primary-key constraint refuses is
// logged as a debug line instead of an error: the caller expects the duplicate (a message offered
// again after a kill or a lost report), drops it and says so itself. Any other failure is logged as
// ever, and the error is raised as ever.
#ifndef ORV_DB_DUPLICATEEXPECTED_H
#define ORV_DB_DUPLICATEEXPECTED_H

namespace orv::db {

class Database;

class DuplicateExpected {
public:
    explicit DuplicateExpected(Database& database);
    ~DuplicateExpected();
    DuplicateExpected(DuplicateExpected const&) = delete;
    DuplicateExpected& operator=(DuplicateExpected const&) = delete;

    // The severity of the log line of a statement that failed with the result code.
    static int severityOf(Database const& database, int resultCode);

private:
    Database& m_database;
};

// A UNIQUE or primary-key constraint refused the statement.
bool isDuplicate(int resultCode);

}  // namespace orv::db

#endif
