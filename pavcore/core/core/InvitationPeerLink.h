// What the invitation manager needs of the server link once an invitation became a contact: messages
// to the new contact's PIN, the profile's presence, and the contact-list requests that tell the server.
#ifndef PAV_CORE_INVITATIONPEERLINK_H
#define PAV_CORE_INVITATIONPEERLINK_H

#include "runtime/pin/Pin.h"

#include <string>

namespace orv::orv_im {
class MessageTle;
}

namespace pav::core {

// No virtual destructor: owners hold and delete the concrete class.
class InvitationPeerLink {
public:
    InvitationPeerLink(InvitationPeerLink const&) = delete;
    InvitationPeerLink& operator=(InvitationPeerLink const&) = delete;

    virtual void sendToPin(orv::orv_im::MessageTle const& message, orv::pin::Pin const& pin) = 0;
    virtual void sendStatusUpdate(orv::pin::Pin const& pin) = 0;
    virtual void sendDisplayNameUpdate(orv::pin::Pin const& pin, std::string const& displayName) = 0;
    virtual void sendAvatarUpdate(orv::pin::Pin const& pin) = 0;
    virtual void sendProfileApps(orv::pin::Pin const& pin) = 0;
    virtual void processContactListRequests() = 0;

protected:
    InvitationPeerLink() = default;
    ~InvitationPeerLink() = default;
};

}  // namespace pav::core

#endif
