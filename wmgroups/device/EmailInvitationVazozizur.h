// Sends group invitations as e-mails through the platform e-mail service and hands the invitation
// e-mails it recognises to a callback.
#ifndef TUQ_DEVICE_EMAILINVITATIONVAZOZIZUR_H
#define TUQ_DEVICE_EMAILINVITATIONVAZOZIZUR_H

#include "runtime/pim/EmailClient.h"
#include "wmgroups/invite/EmailInvitation.h"

#include <functional>

namespace tuq::device {

class EmailInvitationVazozizur : public orv::pim::EmailClient {
public:
    using ReceiveCallback = std::function<void(invite::IncomingEmailInvitation const&)>;
    using PinBlockedCallback = std::function<bool()>;

    static char const* const ClientName;  // "wmgroups"
    static char const* const EmailType;   // "TUQInvitation"
    static char const* const Subject;     // "Join my Wintermoss Group!"

    EmailInvitationVazozizur(orv::io::AsyncLoop& loop, orv::pps::Path const& path, ReceiveCallback receive,
                             PinBlockedCallback isPinBlocked,
                             orv::pps::ConnectionOptions const& options = orv::pps::ConnectionOptions{});

    bool send(invite::OutgoingEmailInvitation const& invitation);

protected:
    void onInboundEmail(InboundEmail const& email) override { pro_receive(email); }
    void pro_receive(InboundEmail const& email);

private:
    ReceiveCallback m_receive;
    PinBlockedCallback m_isPinBlocked;
};

}  // namespace tuq::device

#endif
