// QmtVazozizur's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_CORE_TESTS_QMTVAZOZIZURTESTPEER_H
#define PAV_PAVCORE_CORE_TESTS_QMTVAZOZIZURTESTPEER_H

#include "pavcore/core/core/QmtVazozizur.h"
#include "testing/TestPeer.h"

namespace pav::core {

class QmtVazozizurTestPeer {
public:
    explicit QmtVazozizurTestPeer(QmtVazozizur& target) : m_target(target) {}

    PAV_TEST_PEER(handleAdminBlockCommand)
    PAV_TEST_PEER(sendContactKeyExchangeRequest)
    PAV_TEST_PEER(sendUserProfileGetRequest)
    PAV_TEST_PEER(sendUserProfileUpdateRequest)
    PAV_TEST_PEER(serverEndpoint)
    PAV_TEST_PEER(requestDirtyAvatars)
    PAV_TEST_PEER(scheduleClientStatus)

private:
    QmtVazozizur& m_target;
};

}  // namespace pav::core

#endif
