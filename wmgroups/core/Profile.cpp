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

}  // namespace tuq::core
