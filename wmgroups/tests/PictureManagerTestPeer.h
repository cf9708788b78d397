// PictureManager's test peer: the private steps its tests check on their own.
#ifndef PAV_WMGROUPS_TESTS_PICTUREMANAGERTESTPEER_H
#define PAV_WMGROUPS_TESTS_PICTUREMANAGERTESTPEER_H

#include "testing/TestPeer.h"
#include "wmgroups/core/PictureManager.h"

namespace tuq::core {

class PictureManagerTestPeer {
public:
    explicit PictureManagerTestPeer(PictureManager& target) : m_target(target) {}

    PAV_TEST_PEER(extractMaxResolution)

private:
    PictureManager& m_target;
};

}  // namespace tuq::core

#endif
