// Locates one LTE field (16-bit Length, 1-byte Type, payload) in a byte range.
#ifndef ORV_BITS_LTEREADER_H
#define ORV_BITS_LTEREADER_H

#include <cstddef>
#include <cstdint>

namespace orv::bits {

class LteReader {
public:
    // Leaves the position at the payload begin; raises orv::bits::invalid_lte. Every field of every
    // message passes here: a whole field in range is read in place, anything short by the checking
    // reader, which reports it.
    LteReader(char const*& position, char const* end) {
        if (end - position >= 3) {
            auto const* p = reinterpret_cast<unsigned char const*>(position);
            auto const size = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
            if (static_cast<std::size_t>(end - position) - 3 >= size) {
                length = size;
                type = p[2];
                payloadBegin = position + 3;
                payloadEnd = payloadBegin + size;
                position = payloadBegin;
                return;
            }
        }
        prv_read(position, end);
    }

    std::uint8_t type;
    char const* payloadBegin;
    char const* payloadEnd;
    std::uint16_t length;

private:
    void prv_read(char const*& position, char const* end);
};

}  // namespace orv::bits

#endif
