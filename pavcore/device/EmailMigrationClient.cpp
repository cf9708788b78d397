#include "pavcore/device/EmailMigrationClient.h"

#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <ostream>

#define MIGRATION_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace pav::device {

namespace {

// The request number, line breaks, "---e---", a number, "#", then the token in base64 characters
// that may be broken over lines, with up to two "=".
std::string const lineBreak = "(?:\n|\r\n)";
std::string const tokenBody = "(?:[a-zA-Z0-9+/]" + lineBreak + "*)+=?" + lineBreak + "*=?";
std::string const afterNumber = "(?:\r?\n)+---e---[^0-9]*[0-9]+#";

std::string withoutLineBreaks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

}  // namespace

char const* const EmailMigrationClient::st_typeName = "PAVAuthentication";
std::string const EmailMigrationClient::st_registrationPattern = "(?:[0-9]+)" + afterNumber + "(?:" + tokenBody + ")";
std::string const EmailMigrationClient::st_parsingPattern = "([0-9]+)" + afterNumber + "(" + tokenBody + ")";

EmailMigrationClient::EmailMigrationClient(orv::io::AsyncLoop& loop, std::string const& name,
                                           TokenCallback const& callback, orv::pps::Path const& path,
                                           orv::pps::ConnectionOptions const& options)
    : EmailClient(loop, name, {{st_typeName, st_registrationPattern}}, path, options), m_callback(callback) {}

EmailMigrationClient::~EmailMigrationClient() = default;

void EmailMigrationClient::setExpectedRequestId(std::string const& requestId) { m_expectedRequestId = requestId; }

void EmailMigrationClient::print(std::ostream& out) const {
    out << "pav::device::EmailMigrationClient[";
    pro_printDetails(out);
    out << "]";
}

void EmailMigrationClient::onInboundEmail(InboundEmail const& email) {
    // The mail may hold a token: its content never reaches the log, only its size.
    if (email.body.size() > st_maxBodySize) {
        MIGRATION_LOG(4) << "Unable to process authentication email, ignoring; size=" << email.body.size()
                         << " exceeds limit of " << st_maxBodySize << " bytes";
        return;
    }
    std::string requestId;
    std::string token;
    try {
        static boost::regex const pattern(st_parsingPattern, boost::regex::perl | boost::regex::mod_s);
        boost::smatch match;
        if (!boost::regex_search(email.body, match, pattern)) {
            MIGRATION_LOG(4) << "Unable to process authentication email, ignoring; received invalid message of size="
                             << email.body.size();
            return;
        }
        requestId = withoutLineBreaks(match[1].str());
        token = withoutLineBreaks(match[2].str());
    } catch (std::runtime_error const& e) {
        // boost::regex_error and the matcher's complexity limit both land here.
        MIGRATION_LOG(3) << "Unable to process authentication email, ignoring; pattern failed: " << e.what();
        return;
    }
    if (m_expectedRequestId.empty() || requestId != m_expectedRequestId) {
        MIGRATION_LOG(4) << "Email requestId=" << requestId << " does not match expected=" << m_expectedRequestId
                         << ", ignoring message of size=" << email.body.size();
        return;
    }
    MIGRATION_LOG(5) << "Received authentication token of size=" << token.size() << " for requestId=" << requestId;
    if (m_callback) m_callback(token);
}

}  // namespace pav::device
