#include "protocol/bits/integers.h"

#include <cstring>

#include "protocol/bits/exceptions.h"

namespace orv::bits {
namespace {

template <class T>
T reorder(T value, ByteOrder order) {
    if (order != ByteOrder::BigEndian) {
        return value;
    }
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    T result = 0;
    for (unsigned char byte : bytes) {
        result = static_cast<T>((static_cast<std::uint64_t>(result) << 8) | byte);
    }
    return result;
}

template <class T>
T extract(char const*& position, char const* end, ByteOrder order) {
    std::size_t available = static_cast<std::size_t>(end - position);
    if (available < sizeof(T)) {
        throw underflow_error(sizeof(T), available);
    }
    T value;
    std::memcpy(&value, position, sizeof(T));
    position += sizeof(T);
    return reorder(value, order);
}

// The bytes of value in the requested order.
template <class T>
void toBytes(T value, ByteOrder order, char* out) {
    if (order == ByteOrder::BigEndian) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out[i] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * (sizeof(T) - 1 - i)));
        }
    } else {
        std::memcpy(out, &value, sizeof(T));
    }
}

template <class T>
void append(T value, std::string& buffer, ByteOrder order) {
    char bytes[sizeof(T)];
    toBytes(value, order, bytes);
    buffer.append(bytes, sizeof(T));
}

template <class T>
void put(T value, std::string& buffer, std::size_t offset, ByteOrder order) {
    if (offset > buffer.size() || buffer.size() - offset < sizeof(T)) {
        throw overflow_error(offset, sizeof(T), buffer.size());
    }
    toBytes(value, order, &buffer[offset]);
}

}  // namespace

std::uint8_t extractUint8(char const*& position, char const* end) {
    return extract<std::uint8_t>(position, end, ByteOrder::Host);
}

std::int16_t extractInt16(char const*& position, char const* end, ByteOrder order) {
    return static_cast<std::int16_t>(extract<std::uint16_t>(position, end, order));
}

std::uint16_t extractUint16(char const*& position, char const* end, ByteOrder order) {
    return extract<std::uint16_t>(position, end, order);
}

std::int32_t extractInt32(char const*& position, char const* end, ByteOrder order) {
    return static_cast<std::int32_t>(extract<std::uint32_t>(position, end, order));
}

std::uint32_t extractUint32(char const*& position, char const* end, ByteOrder order) {
    return extract<std::uint32_t>(position, end, order);
}

float readFloat(char const*& position, char const* end, ByteOrder order) {
    std::uint32_t bits = extract<std::uint32_t>(position, end, order);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void appendUint16(std::uint16_t value, std::string& buffer, ByteOrder order) { append(value, buffer, order); }

void appendInt16(std::int16_t value, std::string& buffer, ByteOrder order) {
    append(static_cast<std::uint16_t>(value), buffer, order);
}

void appendUint32(std::uint32_t value, std::string& buffer, ByteOrder order) { append(value, buffer, order); }

void appendFloat(float value, std::string& buffer, ByteOrder order) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    append(bits, buffer, order);
}

void putUint16(std::uint16_t value, std::string& buffer, std::size_t offset, ByteOrder order) {
    put(value, buffer, offset, order);
}

void putUint32(std::uint32_t value, std::string& buffer, std::size_t offset, ByteOrder order) {
    put(value, buffer, offset, order);
}

}  // namespace orv::bits
