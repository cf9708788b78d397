#include "protocol/bits/LteReader.h"

#include <string>

#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"

namespace orv::bits {

void LteReader::prv_read(char const*& position, char const* end) {
    try {
        length = extractUint16(position, end, ByteOrder::BigEndian);
    } catch (exception const& e) {
        throw invalid_lte(std::string("Failed to read Length field: ") + e.what());
    }
    try {
        type = extractUint8(position, end);
    } catch (exception const& e) {
        throw invalid_lte(std::string("Failed to read Type field: ") + e.what());
    }
    auto available = static_cast<std::size_t>(end - position);
    if (length > available) {
        throw invalid_lte("Too few bytes to represent payload, available=" + std::to_string(available) +
                          ", required=" + std::to_string(length));
    }
    payloadBegin = position;
    payloadEnd = position + length;
}

}  // namespace orv::bits
