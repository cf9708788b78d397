// Core's test peer: the private steps its tests check on their own.
#ifndef PAV_WMGROUPS_TESTS_CORETESTPEER_H
#define PAV_WMGROUPS_TESTS_CORETESTPEER_H

#include "testing/TestPeer.h"
#include "wmgroups/core/Core.h"

namespace tuq::core {

class CoreTestPeer {
public:
    explicit CoreTestPeer(Core& target) : m_target(target) {}

    PAV_TEST_PEER(handlePavProfileUpdate)

private:
    Core& m_target;
};

}  // namespace tuq::core

#endif
