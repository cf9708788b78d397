// Opens an LTE field at the end of a byte string; finish() fills its Length in.
#ifndef ORV_BITS_LTEWRITER_H
#define ORV_BITS_LTEWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::bits {

class LteWriter {
public:
    // Every field of every message passes here: the normal path stays inline.
    LteWriter(std::uint8_t type, std::string& buffer) : m_buffer(buffer), m_start(buffer.size()), m_type(type) {
        char const head[3] = {'\0', '\0', static_cast<char>(type)};
        m_buffer.append(head, sizeof head);
    }
    LteWriter(LteWriter const&) = delete;
    LteWriter& operator=(LteWriter const&) = delete;

    // Call exactly once, after the payload; raises orv::bits::invalid_lte. Not called on
    // destruction: an abandoned writer leaves its bytes behind.
    void finish() {
        std::size_t const size = m_buffer.size();
        if (size < m_start + 3 || size - m_start - 3 > st_maxPayload) prv_fail();
        std::size_t const length = size - m_start - 3;
        char* head = &m_buffer[m_start];
        head[0] = static_cast<char>(length >> 8);
        head[1] = static_cast<char>(length & 0xFF);
    }

    static constexpr std::size_t st_maxPayload = 65535;

private:
    [[noreturn]] void prv_fail() const;

    std::string& m_buffer;
    std::size_t m_start;
    std::uint8_t m_type;
};

}  // namespace orv::bits

#endif
