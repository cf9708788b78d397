#include "protocol/bits/TleWriter.h"

#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"
#include "protocol/bits/varLength.h"

namespace orv::bits {

TleWriter::TleWriter(std::uint32_t type, std::string& buffer, TleForm form)
    : m_buffer(buffer), m_start(buffer.size()), m_type(type), m_typeWidth(form == TleForm::Wide ? 4 : 1) {
    m_buffer.append(m_typeWidth + 1, '\0');
    if (form == TleForm::Wide) {
        putUint32(type, m_buffer, m_start, ByteOrder::BigEndian);
    } else {
        m_buffer[m_start] = static_cast<char>(type);
    }
}

void TleWriter::finish() {
    std::size_t head = m_typeWidth + 1;
    if (m_buffer.size() < m_start + head) {
        throw invalid_tle("Cannot finish writing structure for type=" + std::to_string(m_type) +
                          ", the data has been truncated");
    }
    std::size_t length = m_buffer.size() - m_start - head;
    std::size_t count = varLengthSize(length);
    std::size_t at = m_start + m_typeWidth;
    if (count > 1) {
        m_buffer.insert(at, count - 1, '\0');
    }
    putVarLength32(static_cast<std::uint32_t>(length), m_buffer, at, count);
}

}  // namespace orv::bits
