// The own user's profile as the groups service keeps it.
#ifndef TUQ_CORE_PROFILE_H
#define TUQ_CORE_PROFILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace orv::pin {
class Pin;
}

namespace tuq::core {

struct Profile {
    // 8 lower-case hexadecimal digits, and the upper-case copy.
    std::string m_pin;
    std::string m_pinUpper;
    std::int64_t m_registrationId = 0;
    std::string m_encryptedRegistrationKey;
    std::string m_displayName;
    std::string m_personalMessage;
    std::string m_avatarHash;
    std::string m_avatarFile;
    std::string m_setupState;
    bool m_blocked = false;
    std::uint32_t m_screenWidth = 0;
    std::uint32_t m_screenHeight = 0;
    // The PINs of the phones the user's account moved from onto this one (the core's migration
    // PIN during a device switch): what the user wrote there is the user's own here too.
    std::vector<std::string> m_formerPins;

    // The values copied from the database's settings back to their empty state.
    void resetStoredValues();
    // A PIN other than the zero PIN, a registration id and an encrypted registration key.
    bool isValid() const;
    bool isSetupSuccess() const { return m_setupState == "Success"; }
    bool isBlocked() const { return m_blocked; }
    // This phone's PIN or a former one of the user's: what the groups service asks of every
    // writer, member and author it tells the UI of.
    bool isOwnPin(orv::pin::Pin const& pin) const;
    // A PIN of the user's other than this phone's: a phone the account moved from.
    bool isFormerPin(orv::pin::Pin const& pin) const;
    // The writer the UI is told of: this phone's PIN for any PIN of the user's, else the writer.
    orv::pin::Pin shownPin(orv::pin::Pin const& pin) const;
    // The same for a group-contact URI; a text that names no PIN stays as it is.
    std::string shownUri(std::string const& uri) const;
    // Notes a former PIN (8 hexadecimal digits, not this phone's); false when it is none or known.
    bool addFormerPin(std::string const& pin);
    // The former PINs as they are stored: their texts, one blank between two.
    std::string formerPinsText() const;
    void setFormerPins(std::string const& text);
};

}  // namespace tuq::core

#endif
