// ConversationManager's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_CORE_TESTS_CONVERSATIONMANAGERTESTPEER_H
#define PAV_PAVCORE_CORE_TESTS_CONVERSATIONMANAGERTESTPEER_H

#include "pavcore/core/core/ConversationManager.h"
#include "testing/TestPeer.h"

namespace pav::core {

class ConversationManagerTestPeer {
public:
    explicit ConversationManagerTestPeer(ConversationManager& target) : m_target(target) {}

    PAV_TEST_PEER_STATIC(ConversationManager, parseParticipants)
    PAV_TEST_PEER(sendConfInvite)
    PAV_TEST_PEER(sendTypingToUi)

private:
    ConversationManager& m_target;
};

}  // namespace pav::core

#endif
