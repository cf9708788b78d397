// Application's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_PLATFORM_TESTS_APPLICATIONTESTPEER_H
#define PAV_PAVCORE_PLATFORM_TESTS_APPLICATIONTESTPEER_H

#include "pavcore/platform/Application.h"
#include "testing/TestPeer.h"

namespace pav::platform {

class ApplicationTestPeer {
public:
    explicit ApplicationTestPeer(Application& target) : m_target(target) {}

    PAV_TEST_PEER(beginStream)
    PAV_TEST_PEER(loadState)
    PAV_TEST_PEER(nextStreamId)
    PAV_TEST_PEER(saveAppIcon)

private:
    Application& m_target;
};

}  // namespace pav::platform

#endif
