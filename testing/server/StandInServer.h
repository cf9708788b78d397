// The vazozizur server played on a server peer, enough for phones to set up and talk: key
// negotiation with a test certificate, registration with an id per PIN, contact lists and their
// changes, the shared-group server and the picture cloud's group tokens. Datagrams between phones
// are the peer's forwarding.
#ifndef PAV_TESTING_SERVER_STANDINSERVER_H
#define PAV_TESTING_SERVER_STANDINSERVER_H

#include "testing/server/KeyNegoServer.h"
#include "testing/server/SharedGroupServer.h"

#include <cstdint>
#include <map>
#include <string>

namespace pav::testing::server {

class ServerPeer;

class StandInServer {
public:
    // The peer must outlive this server's use of it.
    explicit StandInServer(ServerPeer& peer);

    ServerPeer& peer() { return m_peer; }
    KeyNegoServer& keyNego() { return m_keyNego; }
    SharedGroupServer& sharedGroups() { return m_groups; }

    // The phone of the PIN registers with this id.
    void registerPin(std::string const& pin, std::int64_t registrationId);
    // The id the phone of the PIN registers with; 0 when none was given.
    std::int64_t registrationId(std::string const& pin) const;
    // The server's contact list of the phone gains a contact: a change at the list's next version.
    // False when the phone is not attached.
    bool addContact(std::string const& pin, std::string const& contactPin, std::string const& displayName);
    // Group tokens name the picture cloud at this host.
    void cloud(std::string const& host);

private:
    ServerPeer& m_peer;
    KeyNegoServer m_keyNego;
    SharedGroupServer m_groups;
    std::map<std::string, std::int64_t> m_registrationIds;
    std::map<std::string, std::uint32_t> m_contactVersions;
};

}  // namespace pav::testing::server

#endif
