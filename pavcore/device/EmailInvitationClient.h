// Sends contact invitations as e-mails from one of the phone's accounts and picks the invitations
// and the wrong-answer notices of other phones out of the incoming mail.
#ifndef PAV_DEVICE_EMAILINVITATIONCLIENT_H
#define PAV_DEVICE_EMAILINVITATIONCLIENT_H

#include "pavcore/core/invitation/EmailInvitation.h"
#include "runtime/pim/EmailClient.h"

#include <boost/function.hpp>
#include <boost/regex.hpp>
#include <cstddef>
#include <string>

namespace pav::db {
class MasterDb;
}
namespace pav::data {
class Profile;
}

namespace pav::device {

class EmailInvitationClient : public orv::pim::EmailClient {
public:
    using InvitationCallback = boost::function<void(invitation::EmailInvitation const&)>;

    static char const* const st_incorrectAnswerText;
    static char const* const st_invitationTypeName;
    static char const* const st_incorrectAnswerTypeName;
    static std::string const st_invitationPattern;
    static std::string const st_incorrectAnswerPattern;
    static std::string const st_invitationParsingPattern;
    // Larger mails are dropped before any pattern runs on them; an invitation (a greeting of at most
    // 2000 characters and the payload) stays far below.
    static std::size_t const st_maxBodySize = 32 * 1024;

    EmailInvitationClient(orv::io::AsyncLoop& loop, orv::pps::Path const& path,
                          orv::pps::ConnectionOptions const& options, std::string const& name, db::MasterDb& database,
                          data::Profile& profile, InvitationCallback const& callback);
    ~EmailInvitationClient() override;

    // True when the mail was handed to the e-mail service.
    bool send(invitation::EmailInvitation const& invitation);
    // The mail body that carries an invitation: a first line, the greeting, a separator, then the
    // length and the base64 text of the payload. False when the payload can't be encoded.
    static bool buildBody(std::string& body, std::string const& greeting, std::string const& payload);

    void print(std::ostream& out) const override;

protected:
    void onInboundEmail(InboundEmail const& email) override;

private:
    void prv_parseInvitation(InboundEmail const& email);
    void prv_parseIncorrectAnswer(InboundEmail const& email);
    enum class Found { Yes, No, Failed };
    // Failed (logged) when the pattern can't run on the mail.
    Found prv_search(InboundEmail const& email, std::string const& pattern, boost::smatch& match);

    db::MasterDb& m_database;
    data::Profile& m_profile;
    InvitationCallback m_callback;
};

}  // namespace pav::device

#endif
