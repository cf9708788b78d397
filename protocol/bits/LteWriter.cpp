#include "protocol/bits/LteWriter.h"

#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"

namespace orv::bits {

namespace {
constexpr std::size_t maxPayload = 65535;
}

LteWriter::LteWriter(std::uint8_t type, std::string& buffer) : m_buffer(buffer), m_start(buffer.size()), m_type(type) {
    m_buffer.append(3, '\0');
    m_buffer[m_start + 2] = static_cast<char>(type);
}

void LteWriter::finish() {
    std::string type = std::to_string(m_type);
    if (m_buffer.size() < m_start + 3) {
        throw invalid_lte("Cannot finish writing length field for type=" + type + ", the data has been truncated");
    }
    std::size_t length = m_buffer.size() - m_start - 3;
    if (length > maxPayload) {
        throw invalid_lte("Cannot finish writing length field for type=" + type + "; The payload size=" +
                          std::to_string(length) + " exceeds maximum=" + std::to_string(maxPayload) + " bytes");
    }
    putUint16(static_cast<std::uint16_t>(length), m_buffer, m_start, ByteOrder::BigEndian);
}

}  // namespace orv::bits
