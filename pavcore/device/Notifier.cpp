#include "pavcore/device/Notifier.h"

#include "pavcore/core/data/Invitation.h"
#include "runtime/string/base64.h"

namespace pav::device {

namespace {

// Ties a posted notification to its later deletion: both must format the id alike.
std::string itemId(std::int64_t invitationId) { return "invite:" + std::to_string(invitationId); }

}  // namespace

Notifier::Notifier(orv::io::AsyncLoop& loop, std::string const& appId) : m_client(loop, appId) {}

bool Notifier::connect() { return m_client.connect(); }

void Notifier::notifyInvitation(data::Invitation const& invitation) {
    std::string payload;
    orv::string::base64::encode(payload, "pav-invite://pav?inviteID=" + std::to_string(invitation.id));
    m_client.notify("chatinvite", itemId(invitation.id), "sys.pav.acceptinvitehandler", payload, "vnd.wm.pav/invite",
                    std::string("PAV Invitation"), invitation.displayAddress());
}

void Notifier::removeInvitationNotification(std::int64_t invitationId) { m_client.deleteItem(itemId(invitationId)); }

void Notifier::clearNotifications() { m_client.cancel(); }

}  // namespace pav::device
