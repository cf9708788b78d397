// Protocol strings: UTF-8 behind a 0x00 marker under a tag with bit 0x80, or legacy Windows-1252
// text under the plain tag.
#ifndef ORV_BITS_PROTOCOL_STRINGS_H
#define ORV_BITS_PROTOCOL_STRINGS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::bits {
class LteReader;
}

namespace orv::bits::protocol {

// Replaces target with the UTF-8 text of the payload; raises orv::bits::protocol::invalid_string.
void decodeString(std::uint8_t type, char const* payload, std::size_t length, std::string& target);
// decodeString on a located LTE; moves no position and does not check the tag.
void readString(LteReader const& lte, std::string& target);

}  // namespace orv::bits::protocol

#endif
