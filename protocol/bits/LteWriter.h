// Opens an LTE field at the end of a byte string; finish() fills its Length in.
#ifndef ORV_BITS_LTEWRITER_H
#define ORV_BITS_LTEWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::bits {

class LteWriter {
public:
    LteWriter(std::uint8_t type, std::string& buffer);
    LteWriter(LteWriter const&) = delete;
    LteWriter& operator=(LteWriter const&) = delete;

    // Call exactly once, after the payload; raises orv::bits::invalid_lte. Not called on
    // destruction: an abandoned writer leaves its bytes behind.
    void finish();

private:
    std::string& m_buffer;
    std::size_t m_start;
    std::uint8_t m_type;
};

}  // namespace orv::bits

#endif
