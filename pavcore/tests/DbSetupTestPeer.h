// Main::DbSetup's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_TESTS_DBSETUPTESTPEER_H
#define PAV_PAVCORE_TESTS_DBSETUPTESTPEER_H

#include "pavcore/main/DbSetup.h"
#include "testing/TestPeer.h"

namespace pav::main {

class DbSetupTestPeer {
public:
    explicit DbSetupTestPeer(Main::DbSetup& target) : m_target(target) {}

    PAV_TEST_PEER(wipeExitFunction)

private:
    Main::DbSetup& m_target;
};

}  // namespace pav::main

#endif
