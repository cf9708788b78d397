#include "pavcore/device/EmailInvitationClient.h"

#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/invitation/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <boost/regex.hpp>
#include <cstdint>
#include <ostream>

#define INVITE_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace pav::device {

namespace {

// Mails are text of any origin: "." must also match line breaks, and a search that the matcher
// gives up on (its complexity limit) drops the mail instead of leaving the service.
boost::regex const& compiled(std::string const& pattern) {
    static boost::regex const invitation(EmailInvitationClient::st_invitationParsingPattern,
                                         boost::regex::perl | boost::regex::mod_s);
    static boost::regex const incorrectAnswer(EmailInvitationClient::st_incorrectAnswerPattern,
                                              boost::regex::perl | boost::regex::mod_s);
    return &pattern == &EmailInvitationClient::st_invitationParsingPattern ? invitation : incorrectAnswer;
}

std::string withoutLineBreaks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

}  // namespace

char const* const EmailInvitationClient::st_incorrectAnswerText =
    "Sorry, the password answer you entered was incorrect.";
char const* const EmailInvitationClient::st_invitationTypeName = "PAVInvite";
char const* const EmailInvitationClient::st_incorrectAnswerTypeName = "PAVInviteIncorrectAnswer";
std::string const EmailInvitationClient::st_invitationPattern = "-------o-------[^0-9]*[0-9]+:[a-zA-Z0-9+/\r\n=]+";
std::string const EmailInvitationClient::st_incorrectAnswerPattern =
    std::string("----[^a-zA-Z0-9\\-]+") + EmailInvitationClient::st_incorrectAnswerText;
std::string const EmailInvitationClient::st_invitationParsingPattern =
    "----(?:\n|\r\n)+(.*?)\r?\n-------o-------[^0-9]*([0-9]+):([a-zA-Z0-9+/\r\n=]*)";

EmailInvitationClient::EmailInvitationClient(orv::io::AsyncLoop& loop, orv::pps::Path const& path,
                                             orv::pps::ConnectionOptions const& options, std::string const& name,
                                             db::MasterDb& database, data::Profile& profile,
                                             InvitationCallback const& callback)
    : EmailClient(
          loop, name,
          {{st_invitationTypeName, st_invitationPattern}, {st_incorrectAnswerTypeName, st_incorrectAnswerPattern}},
          path, options),
      m_database(database),
      m_profile(profile),
      m_callback(callback) {}

EmailInvitationClient::~EmailInvitationClient() = default;

void EmailInvitationClient::print(std::ostream& out) const {
    out << "pav::device::EmailInvitationClient[";
    pro_printDetails(out);
    out << "]";
}

bool EmailInvitationClient::buildBody(std::string& body, std::string const& greeting, std::string const& payload) {
    std::string encoded;
    if (!orv::string::base64::encode(encoded, payload)) return false;
    body = "-----\xEF\xBF\xBC----\r\n" + greeting + "\r\n-------o-------\r\n" + std::to_string(encoded.size()) + ":" +
           encoded;
    return true;
}

bool EmailInvitationClient::send(invitation::EmailInvitation const& invitation) {
    if (m_profile.isBlocked) {
        INVITE_LOG(3) << "Admin blocked; dropping outbound email invitation to " << invitation.address();
        return false;
    }
    if (!invitation.data()) {
        INVITE_LOG(2) << "Unable to send Invite to " << invitation.address()
                      << "; can't send message without an InvitationData section";
        return false;
    }
    auto const type = invitation.data()->type();
    OutboundEmail email{
        invitation.data()->cookie(), st_invitationTypeName, invitation.accountId(), invitation.address(),
        invitation.subject(),        "text/plain",          std::string()};
    if (!buildBody(email.body, invitation.greeting(), invitation.data()->data())) {
        INVITE_LOG(2) << "Unable to send " << type << " Invite to " << invitation.address()
                      << "; failed to base64 encode binary data";
        return false;
    }
    INVITE_LOG(5) << "Sending Invite type=" << type << " via email to " << invitation.address();
    if (EmailClient::send(email)) return true;
    INVITE_LOG(3) << "Failed to send " << type << " Invite to " << invitation.address();
    return false;
}

void EmailInvitationClient::onInboundEmail(InboundEmail const& email) {
    try {
        data::User::Fields fields;
        fields.email = email.from;
        data::User const sender(m_database, fields, data::User::Match{false, false});
        if (sender.isIgnored()) {
            INVITE_LOG(5) << "Can't process Invite from " << email.from << "; sender is currently being ignored";
            return;
        }
    } catch (data::not_found const&) {
        // Nobody has this address yet: an invitation from a stranger.
    }
    bool const invitation = email.type == st_invitationTypeName;
    if (!invitation && email.type != st_incorrectAnswerTypeName) return;
    // Sizes only from here on: a mail's body stays out of the log.
    if (email.body.size() > st_maxBodySize) {
        INVITE_LOG(4) << "Unable to process Invite from " << email.from
                      << "; message body of size=" << email.body.size() << " exceeds limit of " << st_maxBodySize
                      << " bytes";
        return;
    }
    if (invitation)
        prv_parseInvitation(email);
    else
        prv_parseIncorrectAnswer(email);
}

EmailInvitationClient::Found EmailInvitationClient::prv_search(InboundEmail const& email, std::string const& pattern,
                                                               boost::smatch& match) {
    try {
        return boost::regex_search(email.body, match, compiled(pattern)) ? Found::Yes : Found::No;
    } catch (std::runtime_error const& e) {
        // A pattern that does not compile, or the matcher's complexity limit: the mail is dropped.
        INVITE_LOG(3) << "Unable to process Invite from " << email.from << "; pattern failed: " << e.what();
        return Found::Failed;
    }
}

void EmailInvitationClient::prv_parseInvitation(InboundEmail const& email) {
    boost::smatch match;
    Found const found = prv_search(email, st_invitationParsingPattern, match);
    if (found == Found::Failed) return;
    if (found == Found::No) {
        INVITE_LOG(4) << "Unable to process Invite from " << email.from
                      << "; received invalid email message body of size=" << email.body.size()
                      << "\nExpected message body to match expression: " << st_invitationParsingPattern;
        return;
    }
    std::uint32_t announced = 0;
    try {
        announced = boost::lexical_cast<std::uint32_t>(match[2].str());
    } catch (boost::bad_lexical_cast const& e) {
        INVITE_LOG(4) << "Unable to process Invite from " << email.from
                      << "; failed to extract the length of the base64 encoded binary data: " << e.what();
        return;
    }
    std::string const text = withoutLineBreaks(match[3].str());
    if (text.size() < announced) {
        INVITE_LOG(4) << "Unable to process Invite from " << email.from
                      << "; received too few bytes representing the base64 encoded section, or was cut short because "
                         "the sequence included invalid characters, expecting="
                      << announced << ", received=" << text.size();
        return;
    }
    std::string bytes;
    if (!orv::string::base64::decode(bytes, text, 0, announced)) {
        INVITE_LOG(4) << "Unable to process Invite from " << email.from
                      << "; failed to base64 decode binary data of size=" << announced;
        return;
    }
    try {
        auto const* begin = reinterpret_cast<std::uint8_t const*>(bytes.data());
        invitation::InvitationData data(begin, begin + bytes.size());
        if (m_callback)
            m_callback(invitation::EmailInvitation(email.accountId, email.from, email.subject, match[1].str(),
                                                   std::move(data)));
    } catch (invitation::invalid_invitation const& e) {
        INVITE_LOG(4) << "Can't process Invite from " << email.from << ": " << e.what();
    }
}

void EmailInvitationClient::prv_parseIncorrectAnswer(InboundEmail const& email) {
    boost::smatch match;
    Found const found = prv_search(email, st_incorrectAnswerPattern, match);
    if (found == Found::Failed) return;
    if (found == Found::No) {
        INVITE_LOG(4) << "Unable to process incorrect answer Invite from " << email.from
                      << "; received invalid email message body of size=" << email.body.size()
                      << "\nExpected message body to match expression: " << st_incorrectAnswerPattern;
        return;
    }
    if (m_callback)
        m_callback(invitation::EmailInvitation(email.accountId, email.from, email.subject, st_incorrectAnswerText,
                                               boost::none));
}

}  // namespace pav::device
