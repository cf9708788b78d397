// The vazozizur server played on a server peer, enough for phones to set up and talk: key
// negotiation with a test certificate, registration with an id per PIN, contact lists and their
// changes, the shared-group server and the picture cloud's group tokens. Datagrams between phones
// are the peer's forwarding.
//
// The server keeps each user's contact list, by the user's account (the registration id its phones
// registered with; a phone without one has a list of its own): the phones' own changes, the
// contacts the test adds and, when introductions are on, every other registered user. A contact is
// one user, known by its registration id (or by its PIN when it has none): its entry names the PINs
// of that account, with what the phones gave of it (names, client version, encryption key). A
// full-list, version or transaction-log request gets the whole list at the list's version. A phone
// that joins an account (a restore, a device switch) shares its list; once a device switch moved the
// account off its old phone, every list that holds the user changes to name the new PIN, and the
// phones of those lists are told the change and get the move's confirmation from the new phone. A
// phone's change made on another version than the one after the list's (the server changed the
// list since the phone last heard) is refused with ContactListVersionMismatch and the list's
// version, and changes nothing.
//
// It also keeps each user's profile (display name, personal message, password): an upload is
// stored and confirmed, a download answered with what is stored. A user introduced to others is
// listed under the display name uploaded, or the PIN while none was.
//
// It keeps each user's display image too (DisplayImageServer.h): an upload tells the contacts it
// names, and their requests get the picture. Once asked to, it confirms the applications phones
// register on their platforms.
#ifndef PAV_TESTING_SERVER_STANDINSERVER_H
#define PAV_TESTING_SERVER_STANDINSERVER_H

#include "protocol/orv_im/ActionId.h"
#include "protocol/orv_im/ClientVersion.h"
#include "testing/server/AccountServer.h"
#include "testing/server/DisplayImageServer.h"
#include "testing/server/KeyNegoServer.h"
#include "testing/server/OtherUsers.h"
#include "testing/server/SharedGroupServer.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::orv_im {
class Contact;
class ContactListUpdate;
}  // namespace orv::orv_im

namespace pav::testing::server {

class ServerPeer;
struct Entry;

class StandInServer {
public:
    // Called once for each phone the first time it registers, with the id it got.
    using RegistrationObserver = std::function<void(std::string const& pin, std::int64_t registrationId)>;

    // The peer must outlive this server's use of it.
    explicit StandInServer(ServerPeer& peer);

    ServerPeer& peer() { return m_peer; }
    KeyNegoServer& keyNego() { return m_keyNego; }
    SharedGroupServer& sharedGroups() { return m_groups; }
    DisplayImageServer& displayImages() { return m_displayImages; }

    // The phone of the PIN registers with this id.
    void registerPin(std::string const& pin, std::int64_t registrationId);
    // Phones registering without an id given get the next free one from `first` on (by default
    // they register with 0).
    void assignIds(std::int64_t first) { m_nextId = first; }
    // The id the phone of the PIN registers with; 0 when none was given or assigned.
    std::int64_t registrationId(std::string const& pin) const;
    // Each phone that registers becomes a contact of every phone registered before it, and they of
    // it (off by default): the server's lists change and reach the phones as deltas.
    void introduce(bool on) { m_introduce = on; }
    void onRegistration(RegistrationObserver observer) { m_registrationObserver = std::move(observer); }
    // The server's contact list of the phone gains a contact: a change at the list's next version,
    // with the client version the server reports for the contact, if given. False when the phone is
    // not attached.
    bool addContact(std::string const& pin, std::string const& contactPin, std::string const& displayName,
                    boost::optional<orv::orv_im::ClientVersion::type> clientVersion = boost::none);
    // The same for several contacts in one change (as a list's restore brings them), each with its
    // name, the version the server reports for them given; false when the phone is not attached.
    struct Listed {
        std::string pin;
        std::string displayName;
    };
    bool addContacts(std::string const& pin, std::vector<Listed> const& contacts,
                     boost::optional<orv::orv_im::ClientVersion::type> clientVersion = boost::none);
    // The PINs the entries of the server's contact list of the phone name, each entry's lowest.
    std::vector<std::string> contactsOf(std::string const& pin) const;
    // Group tokens name the picture cloud at this host.
    void cloud(std::string const& host);
    // From the first call on the server keeps accounts that phones can move (AccountServer.h);
    // new registrations keep their ids by PIN.
    AccountServer& accounts();
    // From the first call on the server plays users that no phone of the test runs (OtherUsers.h);
    // each is registered under its own id and listed under its name.
    OtherUsers& others();
    // A new such user; its registration id, 0 when the PIN is taken.
    std::int64_t addOther(std::string const& pin, std::string const& name);
    // From the first call on, the applications phones register on their platforms are confirmed:
    // each application (its name, and its vendor with its uuid as the request carries them,
    // "VENDOR:UUID") gets one pcid, from 9001 on, the same on every phone, so that contacts name
    // it alike; each registration an instance id of its own; access never expires.
    // Unregistrations are confirmed.
    void applications();
    // The pcid the application got; 0 while none registered it.
    std::int64_t pcidOf(std::string const& name, std::string const& vendorAndUuid) const;

private:
    struct Contact {
        // The PIN the contact was listed with: what names it while it has no registration id.
        std::string pin;
        std::string displayName;
        std::int64_t registrationId = 0;
        boost::optional<orv::orv_im::ClientVersion::type> clientVersion;
        boost::optional<std::string> nickName;
        boost::optional<std::string> encryptedEncryptionKey;
    };
    // The parts of a user's profile the server keeps; unset: never uploaded.
    struct Profile {
        boost::optional<std::string> displayName;
        boost::optional<std::string> personalMessage;
        boost::optional<std::string> registrationPassword;
    };
    // A user's list, by its key (Key below), with its contacts by theirs.
    struct ContactList {
        // The version the phones hold, as far as the server knows; 0: there is no list yet.
        std::uint32_t version = 0;
        std::map<std::string, Contact> contacts;
        // Contacts the phones have not been told of: there was no list yet, or no phone took it.
        std::set<std::string> untold;
    };

    std::int64_t prv_register(std::string const& pin);
    // A phone joined (or opened) the account of that id.
    void prv_joined(std::string const& pin, std::int64_t registrationId);
    // The account moved from the old phone to the new one.
    void prv_switched(std::string const& oldPin, std::string const& newPin, std::int64_t registrationId);
    void prv_introduce(std::string const& pin);
    // The entry a user introduced to others gets.
    Contact prv_introduced(std::string const& pin) const;
    // A user's key: "#" and the registration id of the PIN's account, or the PIN without one.
    std::string prv_key(std::string const& pin) const;
    static std::string prv_key(std::string const& pin, std::int64_t registrationId);
    // The PINs of the account, lowest first.
    std::vector<std::string> prv_pinsOf(std::int64_t registrationId) const;
    // The PINs the contact's entry names.
    std::vector<std::string> prv_pinsOf(Contact const& contact) const;
    // The change frames go to every phone of the user; false when none took them.
    bool prv_tell(std::string const& key, std::vector<std::string> const& frames);
    // Adds (or replaces) the contact on the user's list; the change frames the user's phones must
    // get now (none while there is no list).
    std::vector<std::string> prv_add(std::string const& key, std::string const& contactKey, Contact contact);
    std::vector<std::string> prv_tellUntold(std::string const& key);
    std::vector<std::string> prv_change(std::string const& key, std::vector<std::string> const& contactKeys,
                                        orv::orv_im::ActionId::type action);
    std::vector<std::string> prv_takeChange(Entry const& entry);
    std::vector<std::string> prv_answerRequest(Entry const& entry);
    std::vector<std::string> prv_answerProfile(Entry const& entry);
    std::vector<std::string> prv_answerApplication(Entry const& entry);
    // The name other users' lists give the phone of the PIN.
    std::string prv_listedName(std::string const& pin) const;
    // The list entry the phones get for the contact.
    std::unique_ptr<orv::orv_im::Contact> prv_entry(Contact const& contact) const;
    void prv_keep(ContactList& list, orv::orv_im::ContactListUpdate const& change);

    ServerPeer& m_peer;
    KeyNegoServer m_keyNego;
    SharedGroupServer m_groups;
    DisplayImageServer m_displayImages;
    std::map<std::string, std::int64_t> m_registrationIds;
    std::int64_t m_nextId = 0;
    bool m_introduce = false;
    RegistrationObserver m_registrationObserver;
    std::set<std::string> m_registered;
    std::map<std::string, ContactList> m_lists;  // by user
    std::map<std::string, Profile> m_profiles;   // by user
    std::unique_ptr<AccountServer> m_accounts;
    std::unique_ptr<OtherUsers> m_others;
    std::map<std::pair<std::string, std::string>, std::int64_t> m_pcids;  // by name, vendor and uuid
    std::int64_t m_nextInstance = 1;
};

}  // namespace pav::testing::server

#endif
