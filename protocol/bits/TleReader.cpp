#include "protocol/bits/TleReader.h"

#include <string>

#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"
#include "protocol/bits/varLength.h"

namespace orv::bits {

void TleReader::prv_read(char const*& position, char const* end, TleForm form) {
    try {
        type = form == TleForm::Wide ? extractUint32(position, end, ByteOrder::BigEndian) : extractUint8(position, end);
    } catch (exception const& e) {
        throw invalid_tle(std::string("Failed to read Type field: ") + e.what());
    }
    try {
        length = readVarLength32(position, end);
    } catch (exception const& e) {
        throw invalid_tle(std::string("Failed to read Length field: ") + e.what());
    }
    auto available = static_cast<std::uint64_t>(end - position);
    if (length > available) {
        throw invalid_tle("Too few bytes to represent payload, available=" + std::to_string(available) +
                          ", required=" + std::to_string(length));
    }
    payloadBegin = position;
    payloadEnd = position + length;
}

}  // namespace orv::bits
