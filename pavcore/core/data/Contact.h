// One entry of the contact list: a user with a Contacts row.
#ifndef PAV_DATA_CONTACT_H
#define PAV_DATA_CONTACT_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ClientVersion.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class CollateralChanges;
class Invitation;

class Contact {
public:
    // A partial change of a contact's published data.
    struct Update {
        Update(db::MasterDb& database, User const& user);
        void writeJson(orv::json::Object& element) const;
        static std::string const& listType;

        db::MasterDb* database;
        std::int64_t contactId;
        std::int64_t userId;
        boost::optional<std::string> personalMessage;
        boost::optional<std::int64_t> personalMessagePcid;
        boost::optional<std::string> nowPlayingMessage;
        boost::optional<std::uint32_t> personalMessageTimestamp;
        boost::optional<std::string> currentStatus;
        boost::optional<bool> isStatusBusy;
        boost::optional<std::int32_t> platformVersion;
        boost::optional<bool> isPlatformEnabled;
        boost::optional<std::int64_t> categoryId;
        boost::optional<bool> isBlockedByUser;
        boost::optional<bool> isUserBlocked;
        // Location and time zone are written exactly (an empty one clears) only when set.
        bool locationTimezoneSet = false;
        boost::optional<std::string> location;
        boost::optional<std::string> timezone;
    };
    struct AvatarUpdate {
        void writeJson(orv::json::Object& element) const;
        static std::string const& listType;
        Uri uri;
        std::string avatarHash;
    };
    struct AppsUpdate {
        void writeJson(orv::json::Object& element) const;
        static std::string const& listType;
        Uri uri;
        std::vector<Uri> installedApps;
    };
    struct ContactUri {
        static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<ContactUri>>& uris);
        void writeJson(orv::json::Object& element) const;
        static std::string const& listType;
        Uri uri;
    };
    struct DeviceProfileRequest {
        std::int32_t requestId;
        orv::pin::Pin pin;
    };
    struct KeyExchangeRequest {
        std::int32_t requestId;
        std::string privateKey;
    };

    static std::string const listType;
    static std::string const uriKey;

    Contact(db::MasterDb& database, Uri const& userUri);
    Contact(db::MasterDb& database, std::int64_t userId);
    Contact(db::MasterDb& database, User const& user);
    Contact(db::MasterDb& database, User::Fields const& fields);
    Contact(db::MasterDb& database, orv::pin::Pin const& pin);
    Contact(db::MasterDb& database, orv::json::parser::Object const& object, std::string const& key);
    // From the server's contact list: the user is found or created and owns the address.
    Contact(db::MasterDb& database, orv::orv_im::Address const& address, boost::optional<std::string> const& serverPin,
            boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
            boost::optional<std::string> const& displayName, boost::optional<std::string> const& nickname,
            std::string const& encryptedEncryptionKey, std::string const& registrationPassword, std::int64_t categoryId,
            bool& created, CollateralChanges& changes);
    // From a completed invitation.
    Contact(db::MasterDb& database, Invitation const& invitation, orv::pin::Pin const& pin,
            boost::optional<std::int64_t> const& registrationId,
            boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
            boost::optional<std::string> const& displayName, std::string const& encryptedEncryptionKey,
            std::string const& registrationPassword, std::int64_t categoryId, bool& created,
            CollateralChanges& changes);
    Contact(Contact&&) = default;

    static Contact byRegId(db::MasterDb& database, std::int64_t regId);
    static Contact loadById(db::MasterDb& database, std::int64_t contactId);

    // Lookups: fixed statements, database errors propagate; the single-row reads need their row.
    static bool existsByPin(db::MasterDb& database, orv::pin::Pin const& pin);
    static bool existsByRegId(db::MasterDb& database, std::int64_t regId);
    // Whether the user of the registration id is a contact whose only pin is this one (as
    // byRegId(...).pin() would say), read from one row: no contact or user loaded.
    static bool hasSolePin(db::MasterDb& database, std::int64_t regId, std::string const& pin);
    // An empty id or address is never a contact's (no query).
    static bool existsByEcoId(db::MasterDb& database, std::string const& ecoId);
    static bool existsByEmailAddress(std::string const& emailAddress, db::MasterDb& database);
    static bool loadBlockRecentUpdates(db::MasterDb& database, std::int64_t contactId);
    static std::uint32_t loadDeviceProfileRequestTimestamp(db::MasterDb& database, std::int64_t regId);
    static Uri userUri(db::MasterDb& database, std::int64_t contactId);
    static boost::optional<std::string> loadEcoIdByPpid(db::MasterDb& database, std::string const& ppid);

    static bool anyOutgoingTrafficBlocked(db::MasterDb& database);
    static bool lacksPendingAdd(db::MasterDb& database, std::int64_t contactId);
    static bool hasNoPendingRequests(db::MasterDb& database, std::int64_t contactId);
    static bool deviceProfileRequest(db::MasterDb& database, std::int64_t regId,
                                     boost::optional<DeviceProfileRequest>& request);
    static bool keyExchangeRequest(db::MasterDb& database, std::int64_t contactId,
                                   boost::optional<KeyExchangeRequest>& request);

    static bool loadAll(db::MasterDb& database, std::vector<std::unique_ptr<Contact>>& contacts, bool dirtyAvatarsOnly);
    static bool loadAllIds(db::MasterDb& database, std::set<std::int64_t>& ids);
    static bool loadAllPins(db::MasterDb& database, std::set<orv::pin::Pin>& pins);
    static bool loadAllAddresses(db::MasterDb& database, std::vector<orv::orv_im::Address>& addresses);

    static bool setDeviceProfileRequest(db::MasterDb& database, std::int64_t regId, DeviceProfileRequest const& request,
                                        std::uint32_t timestamp);
    static bool clearDeviceProfileRequest(db::MasterDb& database, std::int64_t regId);
    static bool setKeyExchangeRequest(db::MasterDb& database, std::int64_t contactId,
                                      KeyExchangeRequest const& request);
    static bool clearKeyExchangeRequest(db::MasterDb& database, std::int64_t contactId);
    static bool setEncryptedEncryptionKey(db::MasterDb& database, std::int64_t contactId, std::string const& key);
    static bool markAvatarDirty(db::MasterDb& database, std::int64_t contactId,
                                boost::optional<std::string> const& hash);
    static bool markAvatarClean(db::MasterDb& database, std::int64_t regId);
    static bool clearAvatar(db::MasterDb& database, std::int64_t contactId);
    static bool applyUpdate(db::MasterDb& database, Update const& update);

    bool setAvatar(std::string const& type, std::string const& image, std::string const& hash);
    bool setRegistrationPassword(boost::optional<std::string> const& password, std::int64_t regId,
                                 CollateralChanges& changes);
    void remove(CollateralChanges& changes, bool ignore, bool queueRemove, bool keepAddressAndKey);
    bool replacePins(orv::pin::Pin const& pin, CollateralChanges& changes, bool recordRequests);
    bool applyChangeInfo(boost::optional<std::string> const& displayName,
                         boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
                         CollateralChanges& changes);

    void writeJson(orv::json::Object& element) const;

    // The lowest PIN of the user.
    orv::pin::Pin const& pin() const;
    bool hasUser() const { return m_user != nullptr; }
    User const& user() const { return *m_user; }
    User& user() { return *m_user; }
    db::MasterDb& database() const { return *m_database; }

    std::int64_t id = 0;
    boost::optional<std::string> serverPin;
    std::string personalMessage;
    boost::optional<std::int64_t> personalMessagePcid;
    std::string nowPlayingMessage;
    std::uint32_t personalMessageTimestamp = 0;
    std::string currentStatus;
    bool isStatusBusy = false;
    std::int32_t platformVersion = 0;
    bool isPlatformEnabled = true;
    std::string encryptedEncryptionKey;
    std::string registrationPassword;
    std::string avatarImage;
    std::string avatarHash;
    std::string avatarType;
    bool isAvatarDirty = false;
    std::int64_t categoryId = 0;
    bool isBlockedByUser = false;
    bool isUserBlocked = false;
    // BlockRecentUpdates (the static blockRecentUpdates reads it by contact id).
    bool blockUpdates = false;
    boost::optional<std::string> location;
    boost::optional<std::string> timezone;
    bool isOutgoingTrafficBlocked = false;

private:
    explicit Contact(db::MasterDb& database);
    void prv_loadByUserId(std::int64_t userId);
    void prv_readRow(orv::db::Executor& row);
    void prv_checkInvariant() const;
    void prv_initialValues(std::string const& encryptedEncryptionKey, std::string const& registrationPassword,
                           std::int64_t categoryId);
    bool prv_addOrUpdate(boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
                         boost::optional<std::string> const& displayName, boost::optional<std::string> const& nickname,
                         boost::optional<std::string> const& emailAddress, std::string const& encryptedEncryptionKey,
                         std::string const& registrationPassword, std::int64_t categoryId, bool& created,
                         CollateralChanges& changes, orv::pin::Pin const& listedPin);
    void prv_removeInvitations(CollateralChanges& changes);

    db::MasterDb* m_database;
    std::unique_ptr<User> m_user;
};

std::ostream& operator<<(std::ostream& out, Contact const& contact);

}  // namespace pav::data

#endif
