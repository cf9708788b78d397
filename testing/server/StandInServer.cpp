#include "testing/server/StandInServer.h"

#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "testing/server/Canned.h"
#include "testing/server/Entry.h"
#include "testing/server/ServerPeer.h"

namespace pav::testing::server {

namespace im = orv::orv_im;

StandInServer::StandInServer(ServerPeer& peer) : m_peer(peer) {
    // The server acknowledges a Devy with an empty datagram.
    m_peer.respondContent("KEYNEGO", [this](Entry const& entry) {
        std::vector<std::string> answers = m_keyNego.answer(entry.pin, entry.payload());
        if (answers.empty() && m_keyNego.lastError().empty()) answers.push_back(std::string());
        return answers;
    });
    canned::contactListChanges(m_peer);
    canned::sharedGroups(m_peer, m_groups);
    canned::registration(m_peer, m_registrationIds);
    // The PIN update reaches a phone's messaging core encrypted under its negotiated key.
    m_groups.m_keyOf = [this](std::string const& pin) {
        KeyNegoServer::Keys const* keys = m_keyNego.keysOf(pin);
        return keys ? keys->encryptionKey : std::string();
    };
}

void StandInServer::registerPin(std::string const& pin, std::int64_t registrationId) {
    m_registrationIds[pin] = registrationId;
    canned::registration(m_peer, m_registrationIds);
}

std::int64_t StandInServer::registrationId(std::string const& pin) const {
    auto const found = m_registrationIds.find(pin);
    return found == m_registrationIds.end() ? 0 : found->second;
}

bool StandInServer::addContact(std::string const& pin, std::string const& contactPin, std::string const& displayName) {
    std::vector<std::unique_ptr<im::Contact>> contacts;
    contacts.push_back(
        std::make_unique<im::Contact>(contactPin, displayName, boost::none, boost::none, registrationId(contactPin)));
    std::vector<std::unique_ptr<im::Category>> list;
    list.push_back(std::make_unique<im::Category>(1, "Contacts", im::CategoryType::Default, std::move(contacts)));
    // The first change after the set-up's empty list is version 2.
    std::uint32_t& version = m_contactVersions[pin];
    version = version ? version + 1 : 2;
    im::ContactListUpdate const change(std::move(list), 0, boost::none, boost::none, boost::none, true, version,
                                       im::ActionId::Add, im::ContactListUpdateRequestType::DeltaUpdate, boost::none,
                                       boost::none, im::ResultCode::Ok);
    return !m_peer.deliver(pin, "ORV_IM", canned::frameOf(change)).empty();
}

void StandInServer::cloud(std::string const& host) { canned::groupAccess(m_peer, host); }

}  // namespace pav::testing::server
