// The invitation manager's road to a new contact: the server link's messages to one PIN.
#ifndef PAV_CORE_QMTINVITATIONPEERLINK_H
#define PAV_CORE_QMTINVITATIONPEERLINK_H

#include "pavcore/core/core/InvitationPeerLink.h"

namespace pav::data {
class Profile;
}

namespace pav::core {

class QmtVazozizur;

class QmtInvitationPeerLink final : public InvitationPeerLink {
public:
    // Keeps the references; the link is only called once an invitation completes.
    QmtInvitationPeerLink(QmtVazozizur& link, data::Profile const& profile) : m_link(link), m_profile(profile) {}

    void sendToPin(orv::orv_im::MessageTle const& message, orv::pin::Pin const& pin) override;
    // The profile's presence as a programmatic notification: personal message and its
    // application, status, busy flag, and location and time zone while they are shared.
    void sendStatusUpdate(orv::pin::Pin const& pin) override;
    void sendDisplayNameUpdate(orv::pin::Pin const& pin, std::string const& displayName) override;
    void sendAvatarUpdate(orv::pin::Pin const& pin) override;
    void sendProfileApps(orv::pin::Pin const& pin) override;
    void processContactListRequests() override;

private:
    QmtVazozizur& m_link;
    data::Profile const& m_profile;
};

}  // namespace pav::core

#endif
