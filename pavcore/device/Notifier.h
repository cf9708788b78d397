// The vazozizur's entries in the system notification list, through the notification service's
// control object.
#ifndef PAV_DEVICE_NOTIFIER_H
#define PAV_DEVICE_NOTIFIER_H

#include "pavcore/core/core/SystemNotifier.h"
#include "runtime/device/Notifier.h"

#include <string>

namespace pav::device {

class Notifier final : public core::SystemNotifier {
public:
    // Opens nothing until connect().
    Notifier(orv::io::AsyncLoop& loop, std::string const& appId);

    // True once the connection is started; a failed open is retried by the connection.
    bool connect();

    // Writes are not answered; one lost while the object is closed is not repeated.
    void notifyInvitation(data::Invitation const& invitation) override;
    void removeInvitationNotification(std::int64_t invitationId) override;
    void clearNotifications() override;

private:
    orv::device::Notifier m_client;
};

}  // namespace pav::device

#endif
