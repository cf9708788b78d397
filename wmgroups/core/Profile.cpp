#include "wmgroups/core/Profile.h"

namespace tuq::core {

void Profile::resetStoredValues() {
    m_registrationId = 0;
    m_displayName.clear();
    m_personalMessage.clear();
    m_avatarHash.clear();
    m_setupState.clear();
    m_blocked = false;
}

bool Profile::isValid() const {
    return !m_pin.empty() && m_pin.find_first_not_of('0') != std::string::npos && m_registrationId != 0 &&
           !m_encryptedRegistrationKey.empty();
}

}  // namespace tuq::core
