// The phone's notification list as the messaging core and the UI request service see it: posts and
// withdraws the entries of incoming contact invitations.
#ifndef PAV_CORE_SYSTEMNOTIFIER_H
#define PAV_CORE_SYSTEMNOTIFIER_H

#include <cstdint>

namespace pav::data {
class Invitation;
}

namespace pav::core {

// No virtual destructor: owners hold and delete the concrete class.
class SystemNotifier {
public:
    SystemNotifier(SystemNotifier const&) = delete;
    SystemNotifier& operator=(SystemNotifier const&) = delete;

    virtual void notifyInvitation(data::Invitation const& invitation) = 0;
    virtual void removeInvitationNotification(std::int64_t invitationId) = 0;
    virtual void clearNotifications() = 0;

protected:
    SystemNotifier() = default;
    ~SystemNotifier() = default;
};

}  // namespace pav::core

#endif
