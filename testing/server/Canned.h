// Canned server behaviours a test switches on: responders of the server peer that answer the
// phone's request message with the server's response message. They work at the protocol level:
// the fields the phone sent are echoed, nothing is decrypted or checked.
#ifndef PAV_TESTING_SERVER_CANNED_H
#define PAV_TESTING_SERVER_CANNED_H

#include "testing/server/Entry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::orv_im {
class Category;
class MessageTle;
}  // namespace orv::orv_im

namespace pav::testing::server {

class ServerPeer;
class SharedGroupServer;

namespace canned {

// The frame the server sends for one message (no header, no packet info).
std::string frameOf(orv::orv_im::MessageTle const& message);
// The message read from the body of the entry's ORV_IM frame; throws what the message's reader throws.
template <class Message>
Message messageOf(Entry const& entry) {
    char const* position = entry.orvIm->body.data();
    return Message(position, position + entry.orvIm->body.size());
}

// New, re- and recovery registration requests get a RegistrationResponse with result Ok, the
// request's id, the registration id and a registration key made from it.
void registration(ServerPeer& peer, std::int64_t registrationId);
// The same, each phone getting the registration id of its PIN (phones not listed get 0).
void registration(ServerPeer& peer, std::map<std::string, std::int64_t> const& registrationIds);
// The same, each phone getting the registration id the function gives for its PIN.
void registration(ServerPeer& peer, std::function<std::int64_t(std::string const& pin)> idOf);
// E-mail authentication requests get an EmailAuthenticationResponse with result Ok, the same action
// and encrypted address; a presence check is answered Found.
void emailAuthentication(ServerPeer& peer, std::int64_t registrationId);
// Identity-account authentications get a WmidAuthenticationResponse Ok with the request's id and
// encrypted account id and no registration: the account has no vazozizur data anywhere yet.
void freshWmidAccounts(ServerPeer& peer);

// The server's decision on one application's platform registration.
struct PlatformAnswer {
    std::uint32_t resultCode = 0;
    std::int64_t pcid = 0;
    std::int64_t appInstId = 0;
    std::int64_t expirationDate = 0;  // milliseconds since the epoch
};
// PlatformRegistrationRequests get a PlatformRegistrationResponse with the request's id and what
// the function decides for the request's application name.
void platformRegistration(ServerPeer& peer, std::function<PlatformAnswer(std::string const& name)> decide);
// PlatformUnregistrationRequests get a PlatformUnregistrationResponse Ok with the request's id.
void platformUnregistration(ServerPeer& peer);

// The categories of one part (0-based) of the contact list.
using Categories = std::function<std::vector<std::unique_ptr<orv::orv_im::Category>>(std::size_t part)>;
// Contact-list requests of a phone whose list is at another version get the list in parts
// ContactListUpdate frames (serialId 1..parts of serialTotal, lastModifiedVersion = version);
// a phone already at the version gets one ContactListUpdate without categories. Calling it again
// serves the next version.
void contactList(ServerPeer& peer, std::uint32_t version, std::size_t parts, Categories categories);
// The phone's contact-list changes (ContactListUpdate deltas) are taken: a ContactListUpdateResponse
// Ok whose version is the one the change announced.
void contactListChanges(ServerPeer& peer);

// The groups backup and recovery: backup updates, membership and recovery requests, the member
// phone's PIN update answers and the recovery handshakes between phones (ORV_IM frames whose header
// names PINs) go to the shared-group server, whose messages reach the phones from the server, or
// from the handshake's sender. The server must outlive the peer's use of it.
void sharedGroups(ServerPeer& peer, SharedGroupServer& server);
// Group access requests (the picture cloud's token of a group) get a SharedGroupAccessResponse Ok
// with the request's id, a token and the cloud's host.
void groupAccess(ServerPeer& peer, std::string const& host);

}  // namespace canned
}  // namespace pav::testing::server

#endif
