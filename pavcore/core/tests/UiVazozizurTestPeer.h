// UiVazozizur's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_CORE_TESTS_UIVAZOZIZURTESTPEER_H
#define PAV_PAVCORE_CORE_TESTS_UIVAZOZIZURTESTPEER_H

#include "pavcore/core/core/UiVazozizur.h"
#include "testing/TestPeer.h"

namespace pav::core {

class UiVazozizurTestPeer {
public:
    explicit UiVazozizurTestPeer(UiVazozizur& target) : m_target(target) {}

    PAV_TEST_PEER(handleClearRecentUpdates)
    PAV_TEST_PEER(handleGlobalElements)
    PAV_TEST_PEER(handleMarkRecentUpdatesRead)

private:
    UiVazozizur& m_target;
};

}  // namespace pav::core

#endif
