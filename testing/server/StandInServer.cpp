#include "testing/server/StandInServer.h"

#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "testing/server/Canned.h"
#include "testing/server/Entry.h"
#include "testing/server/ServerPeer.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace pav::testing::server {

namespace im = orv::orv_im;

namespace {

// The first application's pcid.
std::int64_t const st_firstPcid = 9001;

// The bits of a profile request's fields: display name, personal message, password.
std::uint32_t const st_displayNameBit = 1;
std::uint32_t const st_personalMessageBit = 2;
std::uint32_t const st_passwordBit = 4;

// The list's one category, as the phone makes it when it registers.
std::vector<std::unique_ptr<im::Category>> listOf(std::vector<std::unique_ptr<im::Contact>> contacts) {
    std::vector<std::unique_ptr<im::Category>> list;
    list.push_back(std::make_unique<im::Category>(1, "Contacts", im::CategoryType::Default, std::move(contacts)));
    return list;
}

}  // namespace

StandInServer::StandInServer(ServerPeer& peer)
    : m_peer(peer), m_displayImages(peer, [this](std::int64_t id) {
          for (auto const& [pin, known] : m_registrationIds)
              if (known == id && m_registered.count(pin)) return true;
          return false;
      }) {
    // The server acknowledges a Devy with an empty datagram.
    m_peer.respondContent("KEYNEGO", [this](Entry const& entry) {
        std::vector<std::string> answers = m_keyNego.answer(entry.pin, entry.payload());
        if (answers.empty() && m_keyNego.lastError().empty()) answers.push_back(std::string());
        return answers;
    });
    m_peer.respond(im::ContactListUpdate::st_typeCode, [this](Entry const& entry) { return prv_takeChange(entry); });
    m_peer.respond(im::ContactListUpdateRequest::st_typeCode,
                   [this](Entry const& entry) { return prv_answerRequest(entry); });
    m_peer.respond(im::UserProfileRequest::st_typeCode,
                   [this](Entry const& entry) { return prv_answerProfile(entry); });
    canned::sharedGroups(m_peer, m_groups);
    canned::registration(m_peer, [this](std::string const& pin) { return prv_register(pin); });
    // The PIN update reaches a phone's messaging core encrypted under its negotiated key.
    m_groups.m_keyOf = [this](std::string const& pin) {
        KeyNegoServer::Keys const* keys = m_keyNego.keysOf(pin);
        return keys ? keys->encryptionKey : std::string();
    };
    m_groups.m_online = [this](std::string const& pin) { return m_peer.connected(pin); };
}

void StandInServer::registerPin(std::string const& pin, std::int64_t registrationId) {
    m_registrationIds[pin] = registrationId;
}

std::int64_t StandInServer::registrationId(std::string const& pin) const {
    auto const found = m_registrationIds.find(pin);
    return found == m_registrationIds.end() ? 0 : found->second;
}

std::vector<std::string> StandInServer::contactsOf(std::string const& pin) const {
    std::vector<std::string> pins;
    auto const found = m_lists.find(prv_key(pin));
    if (found != m_lists.end())
        for (auto const& [key, contact] : found->second.contacts) pins.push_back(prv_pinsOf(contact).front());
    return pins;
}

bool StandInServer::addContact(std::string const& pin, std::string const& contactPin, std::string const& displayName,
                               boost::optional<orv::orv_im::ClientVersion::type> clientVersion) {
    return addContacts(pin, {{contactPin, displayName}}, clientVersion);
}

bool StandInServer::addContacts(std::string const& pin, std::vector<Listed> const& contacts,
                                boost::optional<orv::orv_im::ClientVersion::type> clientVersion) {
    ContactList& list = m_lists[prv_key(pin)];
    std::vector<std::string> keys;
    for (Listed const& listed : contacts) {
        std::string const contactKey = prv_key(listed.pin);
        Contact& contact = list.contacts[contactKey];
        contact.pin = listed.pin;
        contact.displayName = listed.displayName;
        contact.registrationId = registrationId(listed.pin);
        contact.clientVersion = clientVersion;
        list.untold.erase(contactKey);
        keys.push_back(contactKey);
    }
    // The first change after the set-up's list (version 1) is version 2.
    list.version = std::max<std::uint32_t>(list.version, 1);
    std::vector<std::string> const frames = prv_change(prv_key(pin), keys, im::ActionId::Add);
    return !m_peer.deliver(pin, "ORV_IM", frames.front()).empty();
}

OtherUsers& StandInServer::others() {
    if (!m_others) m_others = std::make_unique<OtherUsers>(m_peer);
    return *m_others;
}

std::int64_t StandInServer::addOther(std::string const& pin, std::string const& name) {
    if (m_registrationIds.count(pin)) return 0;
    std::int64_t const id = others().add(pin, name);
    if (id == 0) return 0;
    m_registrationIds[pin] = id;
    m_profiles[prv_key(pin)].displayName = name;
    return id;
}

void StandInServer::cloud(std::string const& host) { canned::groupAccess(m_peer, host); }

AccountServer& StandInServer::accounts() {
    if (!m_accounts) {
        m_accounts = std::make_unique<AccountServer>(m_peer, m_keyNego,
                                                     [this](std::string const& pin) { return prv_register(pin); });
        m_accounts->onJoined([this](std::string const& pin, std::int64_t id) { prv_joined(pin, id); });
        m_accounts->onSwitched([this](std::string const& oldPin, std::string const& newPin, std::int64_t id) {
            prv_switched(oldPin, newPin, id);
        });
        // The accounts keep the profiles; the lists still name a phone by the name it gave.
        m_peer.respond(im::UserProfileRequest::st_typeCode, [this](Entry const& entry) {
            prv_answerProfile(entry);
            return m_accounts->answerProfile(entry);
        });
    }
    return *m_accounts;
}

void StandInServer::applications() {
    m_peer.respond(im::PlatformRegistrationRequest::st_typeCode,
                   [this](Entry const& entry) { return prv_answerApplication(entry); });
    canned::platformUnregistration(m_peer);
}

std::int64_t StandInServer::pcidOf(std::string const& name, std::string const& vendorAndUuid) const {
    auto const found = m_pcids.find({name, vendorAndUuid});
    return found == m_pcids.end() ? 0 : found->second;
}

std::vector<std::string> StandInServer::prv_answerApplication(Entry const& entry) {
    auto const request = canned::messageOf<im::PlatformRegistrationRequest>(entry);
    std::int64_t& pcid = m_pcids[{request.name_(), request.vendor()}];
    if (pcid == 0) pcid = st_firstPcid + std::int64_t(m_pcids.size()) - 1;
    return {canned::frameOf(im::PlatformRegistrationResponse(
        request.requestId(), std::make_unique<im::PluginInfo>(pcid, m_nextInstance++), 0, im::ResultCode::Ok))};
}

std::int64_t StandInServer::prv_register(std::string const& pin) {
    auto found = m_registrationIds.find(pin);
    if (found == m_registrationIds.end() && m_nextId != 0) {
        std::int64_t id = m_nextId++;
        found = m_registrationIds.emplace(pin, id).first;
    }
    std::int64_t const id = found == m_registrationIds.end() ? 0 : found->second;
    if (m_registered.insert(pin).second) {
        if (m_registrationObserver) m_registrationObserver(pin, id);
        if (m_introduce) prv_introduce(pin);
    }
    return id;
}

void StandInServer::prv_joined(std::string const& pin, std::int64_t registrationId) {
    for (auto const& [known, id] : m_registrationIds)
        if (boost::algorithm::iequals(known, pin) && id == registrationId) return;
    m_registrationIds[pin] = registrationId;
    if (m_registered.insert(pin).second && m_registrationObserver) m_registrationObserver(pin, registrationId);
}

void StandInServer::prv_switched(std::string const& oldPin, std::string const& newPin, std::int64_t registrationId) {
    for (auto it = m_registrationIds.begin(); it != m_registrationIds.end();)
        it = boost::algorithm::iequals(it->first, oldPin) && it->second == registrationId ? m_registrationIds.erase(it)
                                                                                          : std::next(it);
    for (auto it = m_registered.begin(); it != m_registered.end();)
        it = boost::algorithm::iequals(*it, oldPin) ? m_registered.erase(it) : std::next(it);
    // Every list that holds the user names the new PIN: its phones are told, then the new phone
    // confirms the move to them.
    std::string const moved = prv_key(newPin, registrationId);
    im::DeviceSwitchConfirm const confirm(newPin, registrationId);
    for (auto& [key, list] : m_lists) {
        if (key == moved || !list.contacts.count(moved)) continue;
        if (list.version == 0) {
            list.untold.insert(moved);
            continue;
        }
        if (!prv_tell(key, prv_change(key, {moved}, im::ActionId::Update))) {
            // None of its phones is attached: they learn of it with their next change.
            --list.version;
            list.untold.insert(moved);
            continue;
        }
        for (std::string const& pin : m_peer.pins())
            if (prv_key(pin) == key) m_peer.deliver(pin, "ORV_IM", canned::frameOf(confirm), newPin);
    }
}

void StandInServer::prv_introduce(std::string const& pin) {
    std::set<std::string> done{prv_key(pin)};
    for (std::string const& other : m_registered) {
        std::string const key = prv_key(other);
        if (!done.insert(key).second) continue;
        prv_add(prv_key(pin), key, prv_introduced(other));
        std::vector<std::string> const frames = prv_add(key, prv_key(pin), prv_introduced(pin));
        if (frames.empty() || prv_tell(key, frames)) continue;
        // Gone: its phones learn of the contact with their next change.
        ContactList& list = m_lists[key];
        --list.version;
        list.untold.insert(prv_key(pin));
    }
}

StandInServer::Contact StandInServer::prv_introduced(std::string const& pin) const {
    Contact contact;
    contact.pin = pin;
    contact.displayName = prv_listedName(pin);
    contact.registrationId = registrationId(pin);
    return contact;
}

std::string StandInServer::prv_key(std::string const& pin) const { return prv_key(pin, registrationId(pin)); }

std::string StandInServer::prv_key(std::string const& pin, std::int64_t registrationId) {
    return registrationId != 0 ? "#" + std::to_string(registrationId) : pin;
}

std::vector<std::string> StandInServer::prv_pinsOf(std::int64_t registrationId) const {
    std::vector<std::string> pins;
    for (auto const& [pin, id] : m_registrationIds)
        if (id == registrationId) pins.push_back(pin);
    std::sort(pins.begin(), pins.end(), [](std::string const& a, std::string const& b) {
        return boost::algorithm::ilexicographical_compare(a, b);
    });
    return pins;
}

std::vector<std::string> StandInServer::prv_pinsOf(Contact const& contact) const {
    std::vector<std::string> pins =
        contact.registrationId ? prv_pinsOf(contact.registrationId) : std::vector<std::string>();
    if (pins.empty()) pins.push_back(contact.pin);
    return pins;
}

bool StandInServer::prv_tell(std::string const& key, std::vector<std::string> const& frames) {
    bool taken = false;
    for (std::string const& pin : m_peer.pins()) {
        if (prv_key(pin) != key) continue;
        for (std::string const& frame : frames) taken = !m_peer.deliver(pin, "ORV_IM", frame).empty() || taken;
    }
    return taken;
}

std::vector<std::string> StandInServer::prv_add(std::string const& key, std::string const& contactKey,
                                                Contact contact) {
    ContactList& list = m_lists[key];
    list.contacts[contactKey] = std::move(contact);
    if (list.version == 0) {
        list.untold.insert(contactKey);
        return {};
    }
    return prv_change(key, {contactKey}, im::ActionId::Add);
}

std::vector<std::string> StandInServer::prv_tellUntold(std::string const& key) {
    ContactList& list = m_lists[key];
    if (list.untold.empty()) return {};
    std::vector<std::string> const keys(list.untold.begin(), list.untold.end());
    list.untold.clear();
    return prv_change(key, keys, im::ActionId::Add);
}

std::vector<std::string> StandInServer::prv_change(std::string const& key, std::vector<std::string> const& contactKeys,
                                                   im::ActionId::type action) {
    ContactList& list = m_lists[key];
    std::vector<std::unique_ptr<im::Contact>> contacts;
    for (std::string const& contactKey : contactKeys) contacts.push_back(prv_entry(list.contacts[contactKey]));
    ++list.version;
    im::ContactListUpdate const change(listOf(std::move(contacts)), 0, boost::none, boost::none, boost::none, true,
                                       list.version, action, im::ContactListUpdateRequestType::DeltaUpdate, boost::none,
                                       boost::none, im::ResultCode::Ok);
    return {canned::frameOf(change)};
}

std::vector<std::string> StandInServer::prv_takeChange(Entry const& entry) {
    auto const change = canned::messageOf<im::ContactListUpdate>(entry);
    std::uint32_t const version = change.lastModifiedVersion().value_or(0);
    std::string const key = prv_key(entry.pin);
    ContactList& list = m_lists[key];
    // A change made on an older version than the list's (the server changed it since) is refused:
    // the phone asks for the changes it missed.
    if (version > 1 && version != list.version + 1)
        return {canned::frameOf(im::ContactListUpdateResponse(im::ResultCode::ContactListVersionMismatch, list.version,
                                                              {}, change.requestId()))};
    prv_keep(list, change);
    // The phone's first change starts its list anew: it learns every contact the server holds.
    if (version == 1)
        for (auto const& [contactKey, contact] : list.contacts) list.untold.insert(contactKey);
    if (version != 0) list.version = version;
    std::vector<std::string> frames{
        canned::frameOf(im::ContactListUpdateResponse(im::ResultCode::Ok, version, {}, change.requestId()))};
    for (std::string& frame : prv_tellUntold(key)) frames.push_back(std::move(frame));
    return frames;
}

void StandInServer::prv_keep(ContactList& list, im::ContactListUpdate const& change) {
    im::ActionId::type const action = change.action().value_or(im::ActionId::Update);
    for (auto const& category : change.categories()) {
        for (auto const& contact : category->contacts()) {
            std::string const pins = contact->pins();
            std::string const pin = pins.substr(0, pins.find(','));
            std::int64_t const id = contact->registrationId().value_or(0);
            if (action == im::ActionId::Remove) {
                for (auto it = list.contacts.begin(); it != list.contacts.end();)
                    it = boost::algorithm::iequals(it->second.pin, pin) || (id != 0 && it->second.registrationId == id)
                             ? list.contacts.erase(it)
                             : std::next(it);
            } else if ((action == im::ActionId::Add || action == im::ActionId::Update) && !pin.empty()) {
                // The user's entry, by its registration id when it has one; the version the
                // server reports for it stays.
                Contact& kept = list.contacts[id != 0 ? prv_key(pin, id) : prv_key(pin)];
                kept.pin = pin;
                kept.displayName = contact->displayName().value_or(pin);
                kept.registrationId = id;
                if (contact->nickName()) kept.nickName = contact->nickName();
                if (contact->encryptedEncryptionKey()) kept.encryptedEncryptionKey = contact->encryptedEncryptionKey();
            }
        }
    }
}

std::string StandInServer::prv_listedName(std::string const& pin) const {
    auto const found = m_profiles.find(prv_key(pin));
    bool const named = found != m_profiles.end() && found->second.displayName && !found->second.displayName->empty();
    // Its name is its PIN until the phone uploads one.
    return named ? *found->second.displayName : pin;
}

std::vector<std::string> StandInServer::prv_answerProfile(Entry const& entry) {
    auto const request = canned::messageOf<im::UserProfileRequest>(entry);
    std::string const key = prv_key(entry.pin);
    Profile& kept = m_profiles[key];
    std::unique_ptr<im::UserProfile> profile;
    if (request.action() == im::ActionId::Update) {
        im::UserProfile const* given = request.profile().get();
        if (given && (request.fields() & st_displayNameBit)) kept.displayName = given->displayName();
        if (given && (request.fields() & st_personalMessageBit)) kept.personalMessage = given->personalMessage();
        if (given && (request.fields() & st_passwordBit)) kept.registrationPassword = given->registrationPassword();
        // Lists that name the user name it so from now on; the phone tells its contacts itself.
        for (auto& [owner, list] : m_lists) {
            auto const listed = list.contacts.find(key);
            if (listed != list.contacts.end()) listed->second.displayName = prv_listedName(entry.pin);
        }
    } else {
        profile = std::make_unique<im::UserProfile>(kept.displayName, kept.personalMessage, kept.registrationPassword);
    }
    return {canned::frameOf(im::UserProfileResponse(im::ResultCode::Ok, request.fields(), request.action(),
                                                    request.requestId(), std::move(profile)))};
}

std::unique_ptr<im::Contact> StandInServer::prv_entry(Contact const& contact) const {
    return std::make_unique<im::Contact>(boost::algorithm::join(prv_pinsOf(contact), ","), contact.displayName,
                                         contact.nickName, boost::none, contact.registrationId, contact.clientVersion,
                                         boost::none, contact.encryptedEncryptionKey);
}

std::vector<std::string> StandInServer::prv_answerRequest(Entry const& entry) {
    auto const request = canned::messageOf<im::ContactListUpdateRequest>(entry);
    ContactList& list = m_lists[prv_key(entry.pin)];
    // A phone that asks has a list: at least the one it made when it registered.
    list.version = std::max<std::uint32_t>(list.version, 1);
    list.untold.clear();
    std::vector<std::unique_ptr<im::Category>> categories;
    boost::optional<int> part, parts;
    if (request.requestType() != im::ContactListUpdateRequestType::GetContactListVersion) {
        std::vector<std::unique_ptr<im::Contact>> contacts;
        for (auto const& [key, contact] : list.contacts) contacts.push_back(prv_entry(contact));
        categories = listOf(std::move(contacts));
        part = parts = 1;
    }
    return {canned::frameOf(im::ContactListUpdate(std::move(categories), request.requestId(), boost::none, boost::none,
                                                  part, false, list.version, boost::none, request.requestType(), parts,
                                                  boost::none, im::ResultCode::Ok))};
}

}  // namespace pav::testing::server
