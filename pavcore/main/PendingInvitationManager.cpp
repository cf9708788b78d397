#include "pavcore/main/PendingInvitationManager.h"

#include "runtime/log/SlogHelper.h"

namespace pav::main {

void PendingInvitationManager::receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const&,
                                                     std::string const& pin) {
    ORV_LOG(5) << "pav::main::PendingInvitationManager: No invitation manager; dropping InviteAcceptedDataBlob from "
               << pin;
}

}  // namespace pav::main
