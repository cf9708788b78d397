#include "protocol/bits/LteWriter.h"

#include "runtime/bits/exceptions.h"

namespace orv::bits {

void LteWriter::prv_fail() const {
    std::string const type = std::to_string(m_type);
    if (m_buffer.size() < m_start + 3) {
        throw invalid_lte("Cannot finish writing length field for type=" + type + ", the data has been truncated");
    }
    std::size_t length = m_buffer.size() - m_start - 3;
    throw invalid_lte("Cannot finish writing length field for type=" + type + "; The payload size=" +
                      std::to_string(length) + " exceeds maximum=" + std::to_string(st_maxPayload) + " bytes");
}

}  // namespace orv::bits
