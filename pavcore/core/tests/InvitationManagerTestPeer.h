// InvitationManager's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_CORE_TESTS_INVITATIONMANAGERTESTPEER_H
#define PAV_PAVCORE_CORE_TESTS_INVITATIONMANAGERTESTPEER_H

#include "pavcore/core/core/InvitationManager.h"
#include "testing/TestPeer.h"

namespace pav::core {

class InvitationManagerTestPeer {
public:
    explicit InvitationManagerTestPeer(InvitationManager& target) : m_target(target) {}

    PAV_TEST_PEER_STATIC(InvitationManager, firstLine)
    PAV_TEST_PEER(matchBarcode)

private:
    InvitationManager& m_target;
};

}  // namespace pav::core

#endif
