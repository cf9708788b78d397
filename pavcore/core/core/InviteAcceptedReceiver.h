// Contact invitations as the server link sees them: the other side's acceptance, which the
// invitation manager completes.
#ifndef PAV_CORE_INVITEACCEPTEDRECEIVER_H
#define PAV_CORE_INVITEACCEPTEDRECEIVER_H

#include <string>

namespace orv::orv_im {
class InviteAcceptedDataBlob;
}

namespace pav::core {

// No virtual destructor: objects are never destroyed through it.
class InviteAcceptedReceiver {
public:
    InviteAcceptedReceiver(InviteAcceptedReceiver const&) = delete;
    InviteAcceptedReceiver& operator=(InviteAcceptedReceiver const&) = delete;

    virtual void receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const& message, std::string const& pin) = 0;

protected:
    InviteAcceptedReceiver() = default;
    ~InviteAcceptedReceiver() = default;
};

}  // namespace pav::core

#endif
