// What the server peer reads of an ORV_IM frame: its message type and addresses, for the journal
// and for the responders. Frames that do not parse keep the reader's error text.
#ifndef PAV_TESTING_SERVER_ORVIMFRAME_H
#define PAV_TESTING_SERVER_ORVIMFRAME_H

#include <cstdint>
#include <string>
#include <vector>

namespace pav::testing::server {

struct OrvImFrame {
    // Decodes a whole frame; never throws.
    static OrvImFrame decode(std::string const& frame);

    bool valid = false;
    std::string error;
    std::uint8_t version = 0;
    // The type of the body's first message (the codes of orv::orv_im::Message), 0 when there is none.
    std::uint32_t messageType = 0;
    bool hasHeader = false;
    std::string source;
    std::vector<std::string> destinations;
    // The body between the header and the trailing PacketInfo.
    std::string body;
};

}  // namespace pav::testing::server

#endif
