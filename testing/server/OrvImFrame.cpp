#include "testing/server/OrvImFrame.h"

#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"

#include <exception>

namespace pav::testing::server {

OrvImFrame OrvImFrame::decode(std::string const& frame) {
    OrvImFrame out;
    try {
        orv::orv_im::Deserializer deserializer(frame.data(), frame.data() + frame.size());
        out.version = deserializer.version();
        out.hasHeader = deserializer.header() != nullptr;
        if (deserializer.sourceAddress()) out.source = deserializer.sourceAddress()->text();
        if (deserializer.destinationAddresses())
            for (auto const& address : *deserializer.destinationAddresses()) out.destinations.push_back(address.text());
        out.body.assign(deserializer.payloadBegin(), deserializer.payloadEnd());
        if (!out.body.empty()) {
            char const* position = out.body.data();
            orv::bits::TleReader first(position, out.body.data() + out.body.size());
            out.messageType = first.type;
        }
        out.valid = true;
    } catch (std::exception const& e) {
        out.valid = false;
        out.error = e.what();
    }
    return out;
}

}  // namespace pav::testing::server
