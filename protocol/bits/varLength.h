// Variable-length unsigned integers: 7-bit groups, most significant first, bit 0x80 on every byte
// but the last (not LEB128).
#ifndef ORV_BITS_VARLENGTH_H
#define ORV_BITS_VARLENGTH_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::bits {

// Read at most 5 (32-bit) or 10 (64-bit) bytes and never past end. No byte left: underflow_error;
// no final byte among those examined, or a value wider than the result: invalid_varlength_encoding
// with the bytes examined. The position moves past the bytes used only on success.
std::uint32_t readVarLength32(char const*& position, char const* end);
std::uint64_t readVarLength64(char const*& position, char const* end);

// The fewest groups that hold the value: 1 for 0, at most 5 (32-bit) or 10 (64-bit). Inline with
// the encoder below: every varint field of every message passes here.
inline std::size_t varLengthSize(std::uint64_t value) {
    auto const bits = static_cast<std::size_t>(64 - __builtin_clzll(value | 1));
    return (bits + 6) / 7;
}

// Overwrite count bytes at offset with the value in that many groups; overflow_error when they
// would pass the buffer's end.
void putVarLength32(std::uint32_t value, std::string& buffer, std::size_t offset, std::size_t count);
void putVarLength64(std::uint64_t value, std::string& buffer, std::size_t offset, std::size_t count);

// Append the value in the fewest groups.
void appendVarLength64(std::uint64_t value, std::string& buffer);
// The fewest groups into out (room for 10); their count.
inline std::size_t encodeVarLength64(std::uint64_t value, char* out) {
    std::size_t const count = varLengthSize(value);
    // Last group first, back to the front.
    char* p = out + count - 1;
    *p = static_cast<char>(value & 0x7F);
    while (p != out) {
        value >>= 7;
        *--p = static_cast<char>((value & 0x7F) | 0x80);
    }
    return count;
}

}  // namespace orv::bits

#endif
