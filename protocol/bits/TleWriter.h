// Opens a TLE structure at the end of a byte string; finish() fills its Length in, inserting bytes
// after the Type when the Length needs more than the one byte reserved.
#ifndef ORV_BITS_TLEWRITER_H
#define ORV_BITS_TLEWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/bits/TleForm.h"

namespace orv::bits {

class TleWriter {
public:
    TleWriter(std::uint32_t type, std::string& buffer, TleForm form = TleForm::Narrow);
    TleWriter(TleWriter const&) = delete;
    TleWriter& operator=(TleWriter const&) = delete;

    // Call exactly once, after the payload (nested writers finished first); raises
    // orv::bits::invalid_tle.
    void finish();

private:
    std::string& m_buffer;
    std::size_t m_start;
    std::uint32_t m_type;
    std::size_t m_typeWidth;
};

}  // namespace orv::bits

#endif
