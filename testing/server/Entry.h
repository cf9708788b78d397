// One record of the server peer's journal: a packet a phone sent, or a phone coming or going.
#ifndef PAV_TESTING_SERVER_ENTRY_H
#define PAV_TESTING_SERVER_ENTRY_H

#include "platform/wmio/peer.h"
#include "testing/server/OrvImFrame.h"

#include <boost/optional/optional.hpp>
#include <cstddef>
#include <string>

namespace pav::testing::server {

struct Entry {
    // "hello", "send" and "answer" as the phone sent them; "gone" when its connection closed
    // (either side).
    std::string verb() const { return packet.verb; }
    std::string field(std::string const& name) const { return packet.field(name); }
    std::string cid() const { return packet.field("cid"); }
    std::string const& payload() const { return packet.payload; }
    // The PINs a "send" is addressed to; empty: the server.
    std::vector<std::string> to() const;

    std::size_t index = 0;
    int connection = -1;
    // The PIN of the phone (from its "hello").
    std::string pin;
    // When the packet reached the server's socket (the kernel's stamp), in milliseconds since the
    // epoch; 0 for "gone".
    double receivedMs = 0;
    zel::wmio::peer::Packet packet;
    // Set for "send" packets of content type ORV_IM.
    boost::optional<OrvImFrame> orvIm;
};

}  // namespace pav::testing::server

#endif
