#include "wmgroups/device/EmailInvitationVazozizur.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"
#include "wmgroups/cmime/exceptions.h"
#include "wmgroups/cmime/message.h"

namespace tuq::device {
namespace {

char const* const LOG_TAG = "TUQ::device::EmailInvitationVazozizur";

}  // namespace

char const* const EmailInvitationVazozizur::ClientName = "wmgroups";
char const* const EmailInvitationVazozizur::EmailType = "TUQInvitation";
char const* const EmailInvitationVazozizur::Subject = "Join my Wintermoss Group!";

EmailInvitationVazozizur::EmailInvitationVazozizur(orv::io::AsyncLoop& loop, orv::pps::Path const& path,
                                                   ReceiveCallback receive, PinBlockedCallback isPinBlocked,
                                                   orv::pps::ConnectionOptions const& options)
    : EmailClient(loop, ClientName, {{EmailType, cmime::Marker + cmime::EmailPattern}}, path, options),
      m_receive(std::move(receive)),
      m_isPinBlocked(std::move(isPinBlocked)) {}

bool EmailInvitationVazozizur::send(invite::OutgoingEmailInvitation const& invitation) {
    ORV_LOG(5) << LOG_TAG << "::send - start sending invitation.";
    if (m_isPinBlocked()) {
        ORV_LOG(2) << LOG_TAG << "::send - tuq is PIN blocked.  No messages will be sent";
        return false;
    }
    std::string encoded;
    std::string const binary(invitation.groupMessage.begin(), invitation.groupMessage.end());
    if (!orv::string::base64::encode(encoded, binary)) {
        ORV_LOG(2) << LOG_TAG << ": Unable to send outgoing TUQ Invite to " << invitation.address
                   << "; failed to base64 encode binary data";
        return false;
    }
    OutboundEmail const email{invitation.invitationId,
                              EmailType,
                              invitation.accountId,
                              invitation.address,
                              invitation.subject,
                              "text/plain",
                              invitation.text + cmime::Marker + encoded + ";"};
    if (!EmailClient::send(email)) {
        ORV_LOG(3) << LOG_TAG << ": Failed to send outgoing GroupInvite to " << invitation.address;
        return false;
    }
    ORV_LOG(5) << LOG_TAG << "::send - Invitation sent successfully.";
    return true;
}

void EmailInvitationVazozizur::pro_receive(InboundEmail const& email) {
    ORV_LOG(5) << LOG_TAG << "::pro_receive - Received Email Invitation";
    invite::IncomingEmailInvitation invitation;
    try {
        if (!cmime::parseMessageFromEmail(email.body, invitation.text, invitation.data)) return;
    } catch (cmime::invalid_message const& e) {
        ORV_LOG(2) << LOG_TAG << "::pro_receive - Failed to parse Message from Email: " << e.what();
        return;
    }
    ORV_LOG(5) << LOG_TAG << "::pro_receive - Decoding and parsing Email Invitation";
    invitation.accountId = email.accountId;
    invitation.address = email.from;
    invitation.subject = email.subject;
    m_receive(invitation);
}

}  // namespace tuq::device
