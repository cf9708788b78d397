// An invitation carried as a compressed-MIME message: the peer's PIN, the text part and the payload,
// which the plain-text wrong-answer notice doesn't carry.
#ifndef PAV_INVITATION_CMIMEINVITATION_H
#define PAV_INVITATION_CMIMEINVITATION_H

#include "pavcore/core/invitation/InvitationData.h"

#include <boost/optional.hpp>
#include <string>

namespace pav::invitation {

class CmimeInvitation {
public:
    CmimeInvitation(std::string pin, std::string text, boost::optional<InvitationData> data)
        : m_pin(std::move(pin)), m_text(std::move(text)), m_data(std::move(data)) {}

    std::string const& pin() const { return m_pin; }
    std::string const& text() const { return m_text; }
    boost::optional<InvitationData> const& data() const { return m_data; }

private:
    std::string m_pin;
    std::string m_text;
    boost::optional<InvitationData> m_data;
};

}  // namespace pav::invitation

#endif
