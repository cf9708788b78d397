// DatabaseManager's test peer: the private steps its tests check on their own.
#ifndef PAV_WMGROUPS_TESTS_DATABASEMANAGERTESTPEER_H
#define PAV_WMGROUPS_TESTS_DATABASEMANAGERTESTPEER_H

#include "testing/TestPeer.h"
#include "wmgroups/database/DatabaseManager.h"

namespace tuq::database {

class DatabaseManagerTestPeer {
public:
    explicit DatabaseManagerTestPeer(DatabaseManager& target) : m_target(target) {}

    PAV_TEST_PEER(createRecord)
    PAV_TEST_PEER(updateRecord)

private:
    DatabaseManager& m_target;
};

}  // namespace tuq::database

#endif
