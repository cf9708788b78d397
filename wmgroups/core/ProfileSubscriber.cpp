#include "wmgroups/core/ProfileSubscriber.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"

namespace tuq::core {

namespace {

std::string const st_success = "Success";
std::string const st_disabled = "Disabled";

// Stores the value when it differs and reports the bit.
template <typename T>
unsigned store(T& field, T const& value, unsigned bit) {
    if (field == value) return 0;
    field = value;
    return bit;
}

}  // namespace

ProfileSubscriber::ProfileSubscriber(Profile& profile, Callback callback)
    : m_profile(profile), m_callback(std::move(callback)) {}

void ProfileSubscriber::update(std::int64_t registrationId, std::string const& encryptedRegistrationKey,
                               std::string const& displayName, std::string const& personalMessage,
                               std::string const& avatarHash, std::string const& avatarFile,
                               std::string const& setupState, bool blocked, std::string const& migrationPin) {
    unsigned changes = store(m_profile.m_registrationId, registrationId, RegistrationId);
    changes |= store(m_profile.m_encryptedRegistrationKey, encryptedRegistrationKey, EncryptedRegistrationKey);
    changes |= store(m_profile.m_displayName, displayName, DisplayName);
    changes |= store(m_profile.m_personalMessage, personalMessage, PersonalMessage);
    changes |= store(m_profile.m_avatarHash, avatarHash, AvatarHash);
    changes |= store(m_profile.m_avatarFile, avatarFile, AvatarFile);
    if (setupState != m_profile.m_setupState) {
        if (setupState != st_disabled) {
            m_profile.m_setupState = setupState;
            changes |= SetupState;
        } else if (m_profile.m_setupState != st_success) {
            m_profile.m_setupState = setupState;
        }
    }
    changes |= store(m_profile.m_blocked, blocked, Blocked);
    if (!migrationPin.empty() && m_profile.addFormerPin(migrationPin)) changes |= FormerPins;
    if (!m_validated && m_profile.isValid()) {
        m_validated = true;
        changes |= Validated;
    }
    if (m_profile.m_setupState == st_success && m_profile.m_registrationId == 0)
        ORV_LOG(2) << "TUQ::core::ProfileSubscriber: Invalid Profile State - RegistrationId=0 and SetupState=Success";
    if (m_callback) m_callback(changes);
}

}  // namespace tuq::core
