// Locates one TLE structure (Type, variable-length Length, payload) in a byte range.
#ifndef ORV_BITS_TLEREADER_H
#define ORV_BITS_TLEREADER_H

#include <cstddef>
#include <cstdint>

#include "protocol/bits/TleForm.h"

namespace orv::bits {

class TleReader {
public:
    // Leaves the position at the payload begin; raises orv::bits::invalid_tle. On failure the
    // position may already be past the header bytes that were read. A narrow head whose length
    // takes one or two groups, payload in range, is read in place; anything else by the checking
    // reader, which reports what is wrong.
    TleReader(char const*& position, char const* end, TleForm form = TleForm::Narrow) {
        if (form == TleForm::Narrow && end - position >= 3) {
            auto const* p = reinterpret_cast<unsigned char const*>(position);
            std::size_t used = 0;
            std::uint32_t size = 0;
            if ((p[1] & 0x80) == 0) {
                used = 2;
                size = p[1];
            } else if ((p[2] & 0x80) == 0) {
                used = 3;
                size = static_cast<std::uint32_t>((p[1] & 0x7F) << 7 | p[2]);
            }
            if (used != 0 && static_cast<std::size_t>(end - position) - used >= size) {
                type = p[0];
                length = size;
                payloadBegin = position + used;
                payloadEnd = payloadBegin + size;
                position = payloadBegin;
                return;
            }
        }
        prv_read(position, end, form);
    }

    std::uint32_t type;
    char const* payloadBegin;
    char const* payloadEnd;
    std::uint32_t length;

private:
    void prv_read(char const*& position, char const* end, TleForm form);
};

}  // namespace orv::bits

#endif
