// Contact invitations as the server link hands them on, until the invitation manager is built:
// an acceptance is logged and dropped.
#ifndef PAV_MAIN_PENDINGINVITATIONMANAGER_H
#define PAV_MAIN_PENDINGINVITATIONMANAGER_H

#include "pavcore/core/core/InviteAcceptedReceiver.h"

namespace pav::main {

class PendingInvitationManager final : public core::InviteAcceptedReceiver {
public:
    PendingInvitationManager() = default;

    void receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const& message, std::string const& pin) override;
};

}  // namespace pav::main

#endif
