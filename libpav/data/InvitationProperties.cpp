#include "pav/InvitationProperties.h"

#include "pav/UserUri.h"

namespace pav {

QString InvitationProperties::userUri() const { return UserUri::userUri(m_type, m_value); }

}  // namespace pav
