#include "protocol/bits/varLength.h"

#include "protocol/bits/exceptions.h"
#include "runtime/string/hex.h"

namespace orv::bits {
namespace {

std::string examined(char const* bytes, std::size_t count) {
    std::string digits;
    string::hex::append(digits, bytes, count);
    return digits;
}

template <class T>
T readVarLength(char const*& position, char const* end, std::size_t maxBytes) {
    if (position == end) {
        throw underflow_error(1, 0);
    }
    std::size_t available = static_cast<std::size_t>(end - position);
    std::size_t count = available < maxBytes ? available : maxBytes;
    T value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto byte = static_cast<unsigned char>(position[i]);
        // A value that does not fit is refused rather than cut.
        if ((value >> (8 * sizeof(T) - 7)) != 0) {
            throw invalid_varlength_encoding(examined(position, i + 1));
        }
        value = static_cast<T>((value << 7) | (byte & 0x7F));
        if ((byte & 0x80) == 0) {
            position += i + 1;
            return value;
        }
    }
    throw invalid_varlength_encoding(examined(position, count));
}

}  // namespace

std::uint32_t readVarLength32(char const*& position, char const* end) {
    return readVarLength<std::uint32_t>(position, end, 5);
}

std::uint64_t readVarLength64(char const*& position, char const* end) {
    return readVarLength<std::uint64_t>(position, end, 10);
}

void putVarLength64(std::uint64_t value, std::string& buffer, std::size_t offset, std::size_t count) {
    if (offset > buffer.size() || buffer.size() - offset < count) {
        throw overflow_error(offset, count, buffer.size());
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t shift = 7 * (count - 1 - i);
        std::uint64_t group = shift < 64 ? (value >> shift) & 0x7F : 0;
        buffer[offset + i] = static_cast<char>(group | (i + 1 < count ? 0x80 : 0));
    }
}

void putVarLength32(std::uint32_t value, std::string& buffer, std::size_t offset, std::size_t count) {
    putVarLength64(value, buffer, offset, count);
}

void appendVarLength64(std::uint64_t value, std::string& buffer) {
    // Built aside and appended in one piece.
    char bytes[10];
    buffer.append(bytes, encodeVarLength64(value, bytes));
}

}  // namespace orv::bits
