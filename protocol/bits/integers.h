// Fixed-width integer primitives over byte ranges and byte strings.
#ifndef ORV_BITS_INTEGERS_H
#define ORV_BITS_INTEGERS_H

#include <cstdint>
#include <string>

#include "protocol/bits/ByteOrder.h"

namespace orv::bits {

// Readers: copy the bytes at position (no alignment needed) and advance it; fewer bytes than the
// width before end raise orv::bits::underflow_error and leave the position alone.
std::uint8_t extractUint8(char const*& position, char const* end);
std::int16_t extractInt16(char const*& position, char const* end, ByteOrder order);
std::uint16_t extractUint16(char const*& position, char const* end, ByteOrder order);
std::int32_t extractInt32(char const*& position, char const* end, ByteOrder order);
std::uint32_t extractUint32(char const*& position, char const* end, ByteOrder order);
float readFloat(char const*& position, char const* end, ByteOrder order);

// Appenders grow the buffer by the width.
void appendUint16(std::uint16_t value, std::string& buffer, ByteOrder order);
void appendInt16(std::int16_t value, std::string& buffer, ByteOrder order);
void appendUint32(std::uint32_t value, std::string& buffer, ByteOrder order);
void appendFloat(float value, std::string& buffer, ByteOrder order);

// Overwrite at offset; raise orv::bits::overflow_error when the bytes would pass the buffer's end.
void putUint16(std::uint16_t value, std::string& buffer, std::size_t offset, ByteOrder order);
void putUint32(std::uint32_t value, std::string& buffer, std::size_t offset, ByteOrder order);

}  // namespace orv::bits

#endif
