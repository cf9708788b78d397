// The server's side of the groups backup, for tests: the backup list of each user's shared groups
// (kept by SharedGroupUpdateRequest), the membership answer, and the recovery that asks another
// member's phone that is online for a fresh invitation and hands it to the restoring phone. It works
// on single messages (the bodies of ORV_IM frames) so that the canned behaviours of the server peer
// and in-process tests of the groups service share it. Registration keys are not checked.
#ifndef PAV_TESTING_SERVER_SHAREDGROUPSERVER_H
#define PAV_TESTING_SERVER_SHAREDGROUPSERVER_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::orv_im {
class MessageTle;
}

namespace pav::testing::server {

class SharedGroupServer {
public:
    // One message for a phone: from the server (from empty) or passed on from a phone's PIN.
    struct Out {
        std::string to;
        std::string from;
        std::shared_ptr<orv::orv_im::MessageTle> message;
    };

    // A message the phone with that PIN sent, to the server or (handshakes) to the PINs `to`; what
    // goes back out. Messages it does not know, or cannot read, give nothing.
    std::vector<Out> receive(std::string const& pin, std::string const& body, std::vector<std::string> const& to);

    // The server group ids a registration belongs to, in id order.
    std::vector<std::string> groupsOf(std::int64_t registrationId) const;

    // The expiry time written into PIN update requests.
    std::uint64_t m_expiryTime = 4102444800000;
    // The key the server shares with the phone of a PIN (its negotiated encryption key), "" when
    // none. A PIN update to a phone with a key carries the new PIN encrypted under it, as the server
    // sends it to the messaging core; to one without, in clear, as the core hands it on. Before a
    // real messaging core it is the key of the phone's last key negotiation (KeyNegoServer::keysOf).
    std::function<std::string(std::string const& pin)> m_keyOf;
    // Whether the phone of a PIN is online (attached to the server); unset: every phone is.
    std::function<bool(std::string const& pin)> m_online;

private:
    struct Group {
        std::string name;
        std::map<std::int64_t, std::string> members;  // registration id -> PIN
    };
    // A recovery waiting for the member phone's answer.
    struct Pending {
        std::string restorer;
        std::string groupId;
        std::uint32_t requestId = 0;
    };

    std::vector<Out> prv_update(std::string const& pin, std::string const& body);
    std::vector<Out> prv_membership(std::string const& pin, std::string const& body);
    std::vector<Out> prv_recovery(std::string const& pin, std::string const& body);
    std::vector<Out> prv_pinUpdateAnswer(std::string const& pin, std::string const& body);

    std::map<std::string, Group> m_groups;
    std::map<std::uint32_t, Pending> m_pending;
    std::uint32_t m_nextTransaction = 1;
};

}  // namespace pav::testing::server

#endif
