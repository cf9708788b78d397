// Locates one TLE structure (Type, variable-length Length, payload) in a byte range.
#ifndef ORV_BITS_TLEREADER_H
#define ORV_BITS_TLEREADER_H

#include <cstdint>

#include "protocol/bits/TleForm.h"

namespace orv::bits {

class TleReader {
public:
    // Leaves the position at the payload begin; raises orv::bits::invalid_tle. On failure the
    // position may already be past the header bytes that were read.
    TleReader(char const*& position, char const* end, TleForm form = TleForm::Narrow);

    std::uint32_t type;
    char const* payloadBegin;
    char const* payloadEnd;
    std::uint32_t length;
};

}  // namespace orv::bits

#endif
