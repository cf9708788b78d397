// Contact invitations as the server link sees them: the other side's acceptance.
#ifndef PAV_CORE_INVITATIONMANAGER_H
#define PAV_CORE_INVITATIONMANAGER_H

#include <string>

namespace orv::orv_im {
class InviteAcceptedDataBlob;
}

namespace pav::core {

// No virtual destructor: objects are never destroyed through it.
class InvitationManager {
public:
    InvitationManager(InvitationManager const&) = delete;
    InvitationManager& operator=(InvitationManager const&) = delete;

    virtual void receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const& message, std::string const& pin) = 0;

protected:
    InvitationManager() = default;
    ~InvitationManager() = default;
};

}  // namespace pav::core

#endif
