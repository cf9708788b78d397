#include "pavcore/core/invitation/EmailInvitation.h"

#include <utility>

namespace pav::invitation {

EmailInvitation::EmailInvitation(std::uint32_t accountId, std::string address, std::string subject,
                                 std::string greeting, boost::optional<InvitationData> data)
    : m_accountId(accountId),
      m_address(std::move(address)),
      m_subject(std::move(subject)),
      m_greeting(std::move(greeting)),
      m_data(std::move(data)) {}

}  // namespace pav::invitation
