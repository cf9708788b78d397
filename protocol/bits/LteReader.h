// Locates one LTE field (16-bit Length, 1-byte Type, payload) in a byte range.
#ifndef ORV_BITS_LTEREADER_H
#define ORV_BITS_LTEREADER_H

#include <cstdint>

namespace orv::bits {

class LteReader {
public:
    // Leaves the position at the payload begin; raises orv::bits::invalid_lte.
    LteReader(char const*& position, char const* end);

    std::uint8_t type;
    char const* payloadBegin;
    char const* payloadEnd;
    std::uint16_t length;
};

}  // namespace orv::bits

#endif
