// The network peer of a zeld: what the phone's transport says to the network, and back.
//
// zeld connects to the Unix SOCK_SEQPACKET socket named by $ZEL_WMIO_PEER (when set) at start, when
// a transport socket is opened and when one sends while no peer is connected. One packet is one
// message: a verb line, "name=value" lines, an empty line, then the payload bytes (possibly none).
// Values hold no newline; unknown verbs and names are ignored.
//
// zeld to the peer:
//   hello    pin            the phone's PIN ($ZEL_DEVICE_PIN), first on every connection
//   send     ref cid addr to key report
//                           a datagram: ref is zeld's number for it, cid the sender's content type,
//                           addr the destination address item, to the destination PINs joined by
//                           "," (empty: the server), key the socket's key id (may be empty), report
//                           "1" when the sender wants delivery reports; payload the datagram
//   answer   ref result     the receiving application's answer to a "deliver": "delivered" or
//                           "notdelivered"
//   bound    cid buffer     a socket was bound to cid (or its receive buffer changed): datagrams for
//                           cid are taken from now on, up to buffer bytes of them unanswered
// The peer to zeld:
//   deliver  ref cid addr qual
//                           a datagram for the socket bound to cid; addr and qual form its source;
//                           ref is the peer's number, echoed in the answer. With no such socket zeld
//                           answers "notdelivered" at once
//   report   ref status error
//                           the fate of zeld's datagram ref: status 5 delivered, 6 acknowledged,
//                           anything else an error with the service's error code; payload: the
//                           report text (may be empty). An acknowledgement may be followed by a
//                           final report; reports for datagrams sent without "report" are dropped
//   status   rcp            the text of "rcp_status" in /pps/services/wmio/status
// zeld publishes "0x03 connected" on connection and "0x01 disconnected" when the peer goes away;
// then it also drops every transport socket, so their owners re-open them.
#ifndef ZEL_PLATFORM_WMIO_PEER_H
#define ZEL_PLATFORM_WMIO_PEER_H

#include <map>
#include <string>

namespace zel::wmio::peer {

constexpr char const* environmentName = "ZEL_WMIO_PEER";
constexpr char const* pinEnvironmentName = "ZEL_DEVICE_PIN";
constexpr char const* connectedText = "0x03 connected";
constexpr char const* disconnectedText = "0x01 disconnected";
constexpr char const* statusPath = "/pps/services/wmio/status";

struct Packet {
    std::string verb;
    std::map<std::string, std::string> fields;
    std::string payload;

    std::string field(std::string const& name) const {
        auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    }
};

std::string encode(Packet const& packet);
// False when the text has no verb line or no empty line before the payload.
bool decode(std::string const& text, Packet& out);

}  // namespace zel::wmio::peer

#endif
