// The answer to traffic from a peer that the device does not accept.
#include "pavcore/core/core/QmtVazozizur.h"

#include "pavcore/core/data/Profile.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ContactVerification.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
}

void QmtVazozizur::sendFailedContactVerification(orv::orv_im::Address const& address) {
    // Before setup the device cannot tell a stranger from a contact it has not learnt yet.
    if (m_profile.setupState() != data::SetupState::Success) {
        ORV_LOG(4) << st_className << ": Suppressing Failed ContactVerification because profile is not yet setup";
        return;
    }
    ORV_LOG(4) << st_className << ": Sending Failed ContactVerification";
    orv::orv_im::ContactVerification const verification(0, {}, {}, {}, {},
                                                        orv::orv_im::ContactVerificationState::Failed);
    sendToContact(verification, address, false, false, Dequeue());
}

}  // namespace pav::core
