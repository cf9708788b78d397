// Turns each reading of the core's profile object into stored values and a set of change bits.
#ifndef TUQ_CORE_PROFILESUBSCRIBER_H
#define TUQ_CORE_PROFILESUBSCRIBER_H

#include <cstdint>
#include <functional>
#include <string>

namespace tuq::core {

struct Profile;

class ProfileSubscriber {
public:
    enum Change : unsigned {
        RegistrationId = 0x01,
        EncryptedRegistrationKey = 0x02,
        DisplayName = 0x04,
        PersonalMessage = 0x08,
        AvatarHash = 0x10,
        AvatarFile = 0x20,
        SetupState = 0x40,
        Blocked = 0x80,
        Validated = 0x100,
        FormerPins = 0x200,
    };
    using Callback = std::function<void(unsigned changes)>;

    ProfileSubscriber(Profile& profile, Callback callback);

    // Stores what differs, then reports the bits (also none); Validated once per run. A migration
    // PIN (the phone a device switch moves the account from) joins the former PINs.
    void update(std::int64_t registrationId, std::string const& encryptedRegistrationKey,
                std::string const& displayName, std::string const& personalMessage, std::string const& avatarHash,
                std::string const& avatarFile, std::string const& setupState, bool blocked,
                std::string const& migrationPin = std::string());
    // Whether the profile has been valid once in this run.
    bool validatedOnce() const { return m_validated; }

protected:
    Profile& pro_profile() { return m_profile; }
    void pro_clearCallback() { m_callback = nullptr; }

private:
    Profile& m_profile;
    Callback m_callback;
    bool m_validated = false;
};

}  // namespace tuq::core

#endif
