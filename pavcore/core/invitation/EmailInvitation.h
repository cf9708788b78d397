// An invitation carried by e-mail: the local account that sends or received it, the peer's address
// (the recipient when sent, the sender when received), the subject, the greeting and the payload,
// which notices such as a wrong answer to the security question don't carry.
#ifndef PAV_INVITATION_EMAILINVITATION_H
#define PAV_INVITATION_EMAILINVITATION_H

#include "pavcore/core/invitation/InvitationData.h"

#include <boost/optional.hpp>
#include <cstdint>
#include <string>

namespace pav::invitation {

class EmailInvitation {
public:
    EmailInvitation(std::uint32_t accountId, std::string address, std::string subject, std::string greeting,
                    boost::optional<InvitationData> data);

    std::uint32_t accountId() const { return m_accountId; }
    std::string const& address() const { return m_address; }
    std::string const& subject() const { return m_subject; }
    std::string const& greeting() const { return m_greeting; }
    boost::optional<InvitationData> const& data() const { return m_data; }

private:
    std::uint32_t m_accountId;
    std::string m_address;
    std::string m_subject;
    std::string m_greeting;
    boost::optional<InvitationData> m_data;
};

}  // namespace pav::invitation

#endif
