#include "pavcore/core/core/QmtInvitationPeerLink.h"

#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "protocol/orv_im/Address.h"

#include <vector>

namespace pav::core {

namespace {

std::vector<orv::orv_im::Address> addressOf(orv::pin::Pin const& pin) {
    return std::vector<orv::orv_im::Address>{orv::orv_im::Address(pin)};
}

}  // namespace

void QmtInvitationPeerLink::sendToPin(orv::orv_im::MessageTle const& message, orv::pin::Pin const& pin) {
    m_link.sendToContacts(message, addressOf(pin), false, true, QmtVazozizur::Dequeue());
}

void QmtInvitationPeerLink::sendStatusUpdate(orv::pin::Pin const& pin) {
    boost::optional<std::string> location;
    boost::optional<std::string> timeZone;
    if (m_profile.showLocationTimezone) {
        location = m_profile.location;
        timeZone = m_profile.timezone;
    }
    m_link.sendStatusUpdate(addressOf(pin), true, m_profile.personalMessage, m_profile.personalMessagePcid,
                            m_profile.status, m_profile.isBusy, location, timeZone, false);
}

void QmtInvitationPeerLink::sendDisplayNameUpdate(orv::pin::Pin const& pin, std::string const& displayName) {
    m_link.sendDisplayName(addressOf(pin), displayName, false);
}

void QmtInvitationPeerLink::sendAvatarUpdate(orv::pin::Pin const& pin) { m_link.sendDisplayImageHash(addressOf(pin)); }

void QmtInvitationPeerLink::sendProfileApps(orv::pin::Pin const& pin) { m_link.sendProfileApps(addressOf(pin)[0], 0); }

void QmtInvitationPeerLink::processContactListRequests() { m_link.processContactListRequests(); }

}  // namespace pav::core
