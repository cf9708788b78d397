// PlatformVazozizur's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_PLATFORM_TESTS_PLATFORMVAZOZIZURTESTPEER_H
#define PAV_PAVCORE_PLATFORM_TESTS_PLATFORMVAZOZIZURTESTPEER_H

#include "pavcore/platform/PlatformVazozizur.h"
#include "testing/TestPeer.h"

#include <set>

namespace pav::platform {

class PlatformVazozizurTestPeer {
public:
    explicit PlatformVazozizurTestPeer(PlatformVazozizur& target) : m_target(target) {}

    PAV_TEST_PEER(findApplication)
    void handleAppsRemovedEvent(std::set<int> const& gids) { m_target.prv_handleAppsRemovedEvent(gids); }

private:
    PlatformVazozizur& m_target;
};

}  // namespace pav::platform

#endif
