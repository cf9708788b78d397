// The local user: the phone's own registration, presentation, setup state and settings.
#ifndef PAV_DATA_PROFILE_H
#define PAV_DATA_PROFILE_H

#include "pavcore/core/data/ContactKey.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ClientVersion.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace orv::json {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

// Values chosen by the messaging core; stored and returned unchanged.
struct AvatarState {
    enum type : std::int64_t {};
};

struct SetupState {
    enum type : std::int32_t {
        NotRequested = 0,
        Ongoing = 1,
        Success = 2,
        Error = 3,
        Disabled = 4,
    };
};

class Profile {
public:
    // A change set; an unset member leaves its field alone. An optional of an optional set to an
    // empty inner value stores NULL.
    struct Update {
        // The text cut to 160 characters, and the application that set it (or none).
        Update& setPersonalMessage(std::string const& text, boost::optional<std::int64_t> const& pcid);
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        static std::size_t const maxPersonalMessageCharacters = 160;

        boost::optional<std::set<orv::pin::Pin>> pins;
        boost::optional<boost::optional<std::int64_t>> registrationId;
        boost::optional<std::string> registrationPassword;
        boost::optional<bool> registrationPasswordSynced;
        boost::optional<bool> isBlocked;
        boost::optional<bool> isDisabled;
        boost::optional<std::string> guid;
        boost::optional<std::string> suid;
        boost::optional<std::string> displayName;
        boost::optional<bool> displayNameSynced;
        boost::optional<std::string> personalMessage;
        boost::optional<std::int64_t> personalMessagePcid;
        boost::optional<bool> personalMessageSynced;
        boost::optional<std::uint32_t> personalMessageTimestamp;
        boost::optional<std::int64_t> statusId;
        boost::optional<bool> showWhatImListeningTo;
        boost::optional<std::string> nowPlayingMessage;
        boost::optional<std::string> avatarData;
        boost::optional<std::string> avatarHash;
        boost::optional<std::string> avatarType;
        boost::optional<AvatarState::type> avatarState;
        boost::optional<std::string> registrationKey;
        boost::optional<std::string> keyNegoEncryptionKey;
        boost::optional<std::int32_t> contactListVersion;
        boost::optional<std::string> wmidEcoId;
        boost::optional<std::string> wmidToken;
        boost::optional<bool> isProfileSetup;
        boost::optional<bool> userInitiatedSetup;
        boost::optional<boost::optional<std::int64_t>> migrationRegistrationId;
        boost::optional<std::string> migrationEncryptedRegKey;
        boost::optional<boost::optional<orv::pin::Pin>> migrationPin;
        boost::optional<std::string> migrationEmailAddress;
        boost::optional<std::string> migrationEmailSubject;
        boost::optional<std::string> migrationEmailBody;
        boost::optional<std::string> migrationEmailAuthToken;
        boost::optional<std::string> migrationPersonalMessage;
        boost::optional<bool> keepChatHistory;
        boost::optional<bool> showLocationTimezone;
        boost::optional<std::string> location;
        boost::optional<std::string> timezone;
        boost::optional<boost::optional<std::int32_t>> deviceProfileRequestId;
        boost::optional<std::uint32_t> deviceProfileRequestTimestamp;
        // Only written to the UI.
        ProfileApp::List const* installedApps = nullptr;
    };

    // The local user's change as an element of the "user" list.
    struct LocalUserUpdate {
        explicit LocalUserUpdate(Update const& update) : update(update) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        Update const& update;
    };

    struct ProgressState {
        enum type : std::int32_t {
            Restoring = 1,
            Transferring = 2,
            Completing = 3,
        };
    };

    struct GlobalSetupState {
        explicit GlobalSetupState(Profile const& profile) : profile(profile) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        static std::string const globalName;
        Profile const& profile;
    };

    struct WmidState {
        struct State {
            enum type : std::int32_t {
                Verified = 0,
                Known = 1,
                Unknown = 2,
            };
        };
        WmidState(Profile const& profile, bool verified) : profile(profile), verified(verified) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        static std::string const globalName;
        Profile const& profile;
        bool verified;
    };

    struct EventFlags {
        boost::optional<bool> hasNewInvite;
        boost::optional<bool> hasNewMessage;
        boost::optional<bool> hasNewUpdate;
        boost::optional<bool> hasNewChannelPost;
        boost::optional<bool> hasNewPushedChannel;
    };

    using AppFilter = ProfileApp::Filter;
    using WipeExit = std::function<void(int)>;
    using BeforeWipe = std::function<void()>;
    using OnChanged = std::function<void(Profile const&)>;

    static std::int64_t const userId;
    static Uri const uri;
    static std::string const globalName;

    // Loads the stored profile; throws orv::db::db_error. The salt derives the contacts' key
    // (ContactKey); the service passes its configured one.
    Profile(db::MasterDb& database, orv::pin::Pin const& devicePin, std::string const& defaultGuid,
            std::string const& forcedGuid, std::string const& javaAppVersion, std::uint64_t bundleVersion,
            AppFilter appFilter, WipeExit wipeExit, std::vector<std::string> dataFiles, BeforeWipe beforeWipe,
            OnChanged onChanged, std::string contactKeySalt = ContactKey::defaultSalt);
    Profile(Profile const&) = delete;
    Profile& operator=(Profile const&) = delete;

    // Stores the set members, then applies them; false (logged) on a database failure, with the
    // stored data and this object unchanged.
    bool save(Update const& update);
    // SQLite's result code of the store's failure behind the last save that returned false; 0 after
    // a save that succeeded or that was refused for what it asked (no such status).
    int lastSaveFailure() const { return m_lastSaveFailure; }
    // Reads the stored profile again and tells the listener, so that the copy in memory follows a
    // change the store rolled back; throws orv::db::db_error.
    void reload();
    bool loadAvatarData(std::string& data) const;
    static orv::pin::Pin loadPin(db::MasterDb& database);
    // not_found "No Status found with StatusId=".
    void reloadStatus();
    bool isOwnAddress(orv::orv_im::Address const& address) const;
    static std::string formatBundleVersion(std::uint64_t version);

    SetupState::type setupState() const;
    boost::optional<ProgressState::type> progressState() const;
    WmidState::State::type credentialsState() const;
    bool updateEventFlags(EventFlags const& flags);
    void reset();
    bool resetServerInfo();
    bool changePin(orv::pin::Pin const& pin);
    void setBlockFlag(bool blocked);
    // Empties the store, removes the data files and calls wipeExit(0).
    void wipeData();

    void writeJson(orv::json::Object& element) const;

    db::MasterDb& database;
    std::string const defaultGuid;
    std::string const forcedGuid;
    orv::pin::Pin pin;
    orv::orv_im::Address address;
    std::string guid;
    std::string suid;
    std::string displayName;
    bool displayNameSynced = false;
    std::string personalMessage;
    std::string nowPlayingMessage;
    bool personalMessageSynced = false;
    std::uint32_t personalMessageTimestamp = 0;
    boost::optional<std::int64_t> personalMessagePcid;
    std::int64_t statusId = 0;
    std::string status;
    bool isBusy = false;
    bool showWhatImListeningTo = false;
    // The version this client speaks, which the local user's record holds once loaded.
    static constexpr std::uint32_t ownClientVersion = orv::orv_im::ClientVersion::Version10_0;
    std::uint32_t clientVersion = 0;
    std::uint32_t platformVersion = 0;
    std::uint64_t const bundleVersion;
    std::string registrationPassword;
    bool registrationPasswordSynced = false;
    bool devicePinRegistered = false;
    bool isBlocked = false;
    bool isDisabled = false;
    std::string registrationKey;
    std::string keyNegoEncryptionKey;
    std::uint32_t contactListVersion = 0;
    std::string avatarHash;
    std::string avatarType;
    AvatarState::type avatarState{};
    std::string wmidEcoId;
    std::string wmidToken;
    std::string const javaAppVersion;
    std::string const clientBundle;
    std::uint32_t const clientCapabilities = 5;
    bool isProfileSetup = false;
    bool userInitiatedSetup = false;
    boost::optional<std::int64_t> migrationRegistrationId;
    std::string migrationEncryptedRegKey;
    std::string migrationEmailAddress;
    std::string migrationEmailSubject;
    std::string migrationEmailBody;
    std::string migrationEmailAuthToken;
    boost::optional<orv::pin::Pin> migrationPin;
    std::string migrationPersonalMessage;
    bool keepChatHistory = false;
    // Decrypts the contacts' stored keys; 32 bytes, or empty without an account id.
    std::string contactKey;
    bool showLocationTimezone = false;
    std::string location;
    std::string timezone;
    bool hasNewInvite = false;
    bool hasNewMessage = false;
    bool hasNewUpdate = false;
    bool hasNewChannelPost = false;
    bool hasNewPushedChannel = false;
    boost::optional<std::int32_t> deviceProfileRequestId;
    std::uint32_t deviceProfileRequestTimestamp = 0;

private:
    void prv_load();
    void prv_computeContactKey();
    void prv_apply(Update const& update, std::string const& displayName, bool writeGuid, bool writeSuid,
                   boost::optional<std::int64_t> const& pcid, orv::orv_im::Address const& address,
                   bool devicePinRegistered, std::string const* status, bool const* isBusy);

    std::string const m_contactKeySalt;
    WipeExit m_wipeExit;
    std::vector<std::string> m_dataFiles;
    AppFilter m_appFilter;
    BeforeWipe m_beforeWipe;
    OnChanged m_onChanged;
    int m_lastSaveFailure = 0;
};

std::ostream& operator<<(std::ostream& out, SetupState::type state);
std::ostream& operator<<(std::ostream& out, Profile::ProgressState::type state);
std::ostream& operator<<(std::ostream& out, Profile::WmidState::State::type state);

}  // namespace pav::data

#endif
