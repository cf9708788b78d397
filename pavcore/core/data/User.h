// A person known to the vazozizur: identities, PINs and presentation.
#ifndef PAV_DATA_USER_H
#define PAV_DATA_USER_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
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
class Contact;

class User {
public:
    // Bits of changes(): what the operations changed since construction.
    struct Change {
        enum type : std::uint8_t {
            Pins = 1,
            WmidEcoId = 2,
            ClientVersion = 4,
            DisplayName = 8,
            Nickname = 16,
            Email = 32,
            Jid = 64,
        };
    };

    // What a caller knows about a peer. The setters mark non-identity values.
    struct Fields {
        Fields() = default;
        explicit Fields(orv::orv_im::Address const& address);

        bool hasIdentity() const;
        Fields& setClientVersion(orv::orv_im::ClientVersion::type value);
        Fields& setDisplayName(std::string const& value);
        Fields& setNickname(std::string const& value);
        Fields& setEmailAddress(std::string const& value);
        Fields& setJid(std::string const& value);
        Fields& setIsIgnored(bool value);

        bool hasNonIdentityValues = false;
        boost::optional<std::int64_t> regId;
        boost::optional<std::string> wmidEcoId;
        boost::optional<std::string> email;
        boost::optional<std::int32_t> nfcCookie;
        boost::optional<std::int64_t> channelId;
        std::set<orv::pin::Pin> pins;
        boost::optional<orv::orv_im::ClientVersion::type> clientVersion;
        boost::optional<std::string> displayName;
        boost::optional<std::string> nickname;
        boost::optional<std::string> emailAddress;
        boost::optional<std::string> jid;
        boost::optional<bool> isIgnored;
    };

    struct Match {
        bool exact;
        bool create;
    };

    using FieldsUpdate = UserFieldsUpdate;

    static std::string const listType;
    static std::string const uriKey;

    // Prepared once by the master database.
    static char const* const sqlLookupByRegId;
    static char const* const sqlLookupByIdents;
    static char const* const sqlLookupById;
    static char const* const sqlLookupByPin;
    static char const* const sqlLoadAllContacts;
    static char const* const sqlLoadContactApps;
    static char const* const sqlLoadPins;
    static char const* const sqlIsReferenced;

    User(db::MasterDb& database, Fields const& fields, Match const& match);
    User(db::MasterDb& database, orv::orv_im::Address const& address, CollateralChanges& changes, Match const& match);
    User(db::MasterDb& database, std::int64_t id);
    User(ListContext const& context, orv::json::parser::Object const& request);
    User(User const&) = delete;
    User& operator=(User const&) = delete;

    // Empties the list, then every contact user with presentation, in UserId order.
    static bool loadAllContacts(db::MasterDb& database, std::vector<std::unique_ptr<User>>& users);

    static void checkNotLocalUser(std::int64_t id);
    static bool removeIfUnreferenced(db::MasterDb& database, std::int64_t id);
    static bool updateFromJson(ListContext const& context, orv::json::parser::Object const& request);

    void apply(Fields const& fields);
    void assignAddress(orv::orv_im::Address const& address, CollateralChanges& changes);
    void assignRegIdIdent(std::int64_t regId, CollateralChanges& changes, bool updateAddress = true);
    void assignPin(orv::pin::Pin const& pin, CollateralChanges& changes, bool updateAddress = true);
    void assignPins(std::set<orv::pin::Pin> const& pins, CollateralChanges& changes, bool updateAddress = true);
    void assignWmidEcoIdIdent(std::string const& wmidEcoId, CollateralChanges& changes);
    void assignNfcCookieIdent(std::int32_t cookie);
    void assignEmailIdent(std::string const& email);
    void clearRegIdIdent(bool updateAddress = true);
    void clearPin(orv::pin::Pin const& pin, CollateralChanges& changes, bool updateAddress = true,
                  bool discardInvitations = false);
    void clearWmidEcoIdIdent(CollateralChanges& changes);
    void clearEmailIdent();
    void clearNfcCookieIdent();
    void deleteContact(bool ignore, CollateralChanges& changes);
    void deleteContact(Contact const& contact, bool ignore, CollateralChanges& changes, bool queueRemove,
                       bool keepAddressAndKey);
    bool removeIfUnreferenced();
    void requireContactId() const;

    void writeJson(orv::json::Object& element) const;

    db::MasterDb& database() const { return *m_database; }
    std::int64_t id() const { return m_id; }
    Uri const& uri() const { return m_uri; }
    boost::optional<std::int64_t> const& regId() const { return m_regId; }
    boost::optional<std::string> const& wmidEcoId() const { return m_wmidEcoId; }
    boost::optional<std::string> const& email() const { return m_email; }
    boost::optional<std::int32_t> const& nfcCookie() const { return m_nfcCookie; }
    boost::optional<std::int64_t> const& channelId() const { return m_channelId; }
    std::set<orv::pin::Pin> const& pins() const { return m_pins; }
    orv::orv_im::Address const& address() const { return m_address; }
    std::int32_t clientVersion() const { return m_clientVersion; }
    std::string const& displayName() const { return m_displayName; }
    std::string const& nickname() const { return m_nickname; }
    std::string const& emailAddress() const { return m_emailAddress; }
    std::string const& jid() const { return m_jid; }
    bool isIgnored() const { return m_isIgnored; }
    bool created() const { return m_created; }
    boost::optional<std::int64_t> const& contactId() const { return m_contactId; }
    std::uint8_t changes() const { return m_changes; }

    boost::optional<std::string> const& personalMessage() const { return m_personalMessage; }
    boost::optional<Uri> const& personalMessageTpaUri() const { return m_personalMessageTpaUri; }
    boost::optional<std::int32_t> const& personalMessageTimestamp() const { return m_personalMessageTimestamp; }
    boost::optional<std::string> const& nowPlayingMessage() const { return m_nowPlayingMessage; }
    boost::optional<std::string> const& avatarHash() const { return m_avatarHash; }
    boost::optional<std::string> const& currentStatus() const { return m_currentStatus; }
    boost::optional<bool> const& showBusy() const { return m_showBusy; }
    boost::optional<bool> const& blockRecentUpdates() const { return m_blockRecentUpdates; }
    boost::optional<bool> const& showLocationTimezone() const { return m_showLocationTimezone; }
    boost::optional<std::string> const& location() const { return m_location; }
    boost::optional<std::string> const& timezone() const { return m_timezone; }
    std::vector<Uri> const& installedApps() const { return m_installedApps; }

    // The vCard size limit that goes with the user's client version.
    std::int32_t maxVcardSize() const;

private:
    // Reads the contact id of a contact row it inserts.
    friend class Contact;

    struct ContactRow {};
    User(db::MasterDb& database, orv::db::Executor& row, ContactRow);

    bool prv_lookup(Fields const& fields, bool exact);
    void prv_create(Fields const& fields, bool takeIdentities);
    void prv_loadById(std::int64_t id);
    void prv_readRow(orv::db::Executor& row);
    void prv_readContactPresentation(orv::db::Executor& row);
    void prv_loadPresentation();
    void prv_loadLocalPresentation();
    void prv_loadContactPresentation();
    void prv_updateAddress();
    void prv_clearIdentities();
    void prv_assignIdentities(Fields const& fields);
    void prv_readContactId();

    db::MasterDb* m_database;
    std::int64_t m_id = 0;
    Uri m_uri;
    boost::optional<std::int64_t> m_regId;
    boost::optional<std::string> m_wmidEcoId;
    boost::optional<std::string> m_email;
    boost::optional<std::int32_t> m_nfcCookie;
    boost::optional<std::int64_t> m_channelId;
    std::set<orv::pin::Pin> m_pins;
    orv::orv_im::Address m_address;
    std::int32_t m_clientVersion = 0;
    std::string m_displayName;
    std::string m_nickname;
    std::string m_emailAddress;
    std::string m_jid;
    bool m_isIgnored = false;
    bool m_created = false;
    boost::optional<std::int64_t> m_contactId;
    boost::optional<std::string> m_personalMessage;
    boost::optional<Uri> m_personalMessageTpaUri;
    boost::optional<std::int32_t> m_personalMessageTimestamp;
    boost::optional<std::string> m_nowPlayingMessage;
    boost::optional<std::string> m_avatarHash;
    boost::optional<std::string> m_currentStatus;
    boost::optional<bool> m_showBusy;
    boost::optional<bool> m_blockRecentUpdates;
    boost::optional<bool> m_showLocationTimezone;
    boost::optional<std::string> m_location;
    boost::optional<std::string> m_timezone;
    std::vector<Uri> m_installedApps;
    std::uint8_t m_changes = 0;
};

std::ostream& operator<<(std::ostream& out, User const& user);
std::ostream& operator<<(std::ostream& out, User const* user);
std::ostream& operator<<(std::ostream& out, User::Fields const& fields);
std::ostream& operator<<(std::ostream& out, User::Match const& match);

}  // namespace pav::data

#endif
