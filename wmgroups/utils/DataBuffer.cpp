#include "wmgroups/utils/DataBuffer.h"

#include "wmgroups/utils/exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>

namespace tuq::utils {

namespace {
constexpr std::size_t st_reserve = 128;
}

DataBuffer::DataBuffer() { m_data.reserve(st_reserve); }

DataBuffer::DataBuffer(std::string const& bytes) : m_data(bytes.begin(), bytes.end()) { m_data.reserve(st_reserve); }

DataBuffer::DataBuffer(Bytes const& bytes) : m_data(bytes) { m_data.reserve(st_reserve); }

void DataBuffer::prv_need(std::uint64_t count) const {
    if (m_position + count > m_data.size()) throw eof_error("index out of range");
}

std::uint8_t DataBuffer::prv_get() {
    prv_need(1);
    return m_data[m_position++];
}

void DataBuffer::prv_put(std::uint8_t byte) {
    if (m_position < m_data.size()) {
        m_data[m_position] = byte;
    } else {
        m_data.push_back(byte);
    }
    ++m_position;
}

void DataBuffer::prv_checkSize(std::uint32_t width, char const* message) {
    if (readLength() != width) throw serialization_error(message);
}

std::uint8_t DataBuffer::peekByte() const {
    prv_need(1);
    return m_data[m_position];
}

std::uint8_t DataBuffer::readByte(bool sizeCheck) {
    if (sizeCheck) prv_checkSize(1, "Invalid size for byte");
    return prv_get();
}

std::uint32_t DataBuffer::readLength() {
    std::uint32_t value = 0;
    for (int count = 1;; ++count) {
        std::uint8_t byte = prv_get();
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return value;
        // Four continued groups leave room for 4 bits only in the first one.
        if (count == 4 && (value & 0x0E000000u)) throw serialization_error("invalid number format");
        if (count == 5) throw serialization_error("invalid number format");
    }
}

std::uint16_t DataBuffer::readShort(bool sizeCheck) {
    if (sizeCheck) prv_checkSize(2, "Invalid size for short");
    prv_need(2);
    std::uint16_t value = static_cast<std::uint16_t>((m_data[m_position] << 8) | m_data[m_position + 1]);
    m_position += 2;
    return value;
}

std::uint32_t DataBuffer::readInt(bool sizeCheck) {
    if (sizeCheck) prv_checkSize(4, "Invalid size for int");
    prv_need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | m_data[m_position++];
    return value;
}

std::uint64_t DataBuffer::readLong(bool sizeCheck) {
    if (sizeCheck) prv_checkSize(8, "Invalid size for long");
    prv_need(8);
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | m_data[m_position++];
    return value;
}

bool DataBuffer::readBool(bool sizeCheck) {
    if (sizeCheck) prv_checkSize(1, "Invalid size for bool");
    return prv_get() != 0;
}

void DataBuffer::readString(std::string& target, bool longLength) {
    std::uint32_t length = longLength ? readLength() : prv_get();
    target.clear();
    for (std::uint32_t i = 0; i < length; ++i) target.push_back(static_cast<char>(prv_get()));
}

void DataBuffer::readShortBytes(Bytes& target) {
    std::uint32_t length = prv_get();
    target.clear();
    for (std::uint32_t i = 0; i < length; ++i) target.push_back(prv_get());
}

void DataBuffer::readBytes(Bytes& target) {
    std::uint32_t length = readLength();
    // The whole declared length is checked first: a forged length must not grow the target.
    prv_need(length);
    target.assign(m_data.begin() + m_position, m_data.begin() + m_position + length);
    m_position += length;
}

void DataBuffer::writeByte(std::uint8_t value) { prv_put(value); }

void DataBuffer::writeSizedByte(std::uint8_t value, bool sizePrefix) {
    if (sizePrefix) prv_put(1);
    prv_put(value);
}

void DataBuffer::writeBool(bool value, bool sizePrefix) {
    if (sizePrefix) prv_put(1);
    prv_put(value ? 1 : 0);
}

void DataBuffer::writeShort(std::uint16_t value, bool sizePrefix) {
    if (sizePrefix) prv_put(2);
    prv_put(static_cast<std::uint8_t>(value >> 8));
    prv_put(static_cast<std::uint8_t>(value));
}

void DataBuffer::writeInt(std::uint32_t value, bool sizePrefix) {
    if (sizePrefix) prv_put(4);
    for (int shift = 24; shift >= 0; shift -= 8) prv_put(static_cast<std::uint8_t>(value >> shift));
}

void DataBuffer::writeLong(std::uint64_t value, bool sizePrefix) {
    if (sizePrefix) prv_put(8);
    for (int shift = 56; shift >= 0; shift -= 8) prv_put(static_cast<std::uint8_t>(value >> shift));
}

void DataBuffer::writeLength(std::uint32_t value) {
    int start = 0;
    for (int offset = 28; offset > 0; offset -= 7) {
        if (value >> offset) {
            start = offset;
            break;
        }
    }
    for (int offset = start; offset > 0; offset -= 7)
        prv_put(static_cast<std::uint8_t>(((value >> offset) & 0x7F) | 0x80));
    prv_put(static_cast<std::uint8_t>(value & 0x7F));
}

void DataBuffer::writeString(std::string const& value, Length length) {
    std::size_t count = value.size();
    if (length == Length::oneByte) {
        count = std::min<std::size_t>(count, 255);
        prv_put(static_cast<std::uint8_t>(count));
    } else if (length == Length::base128) {
        writeLength(static_cast<std::uint32_t>(count));
    }
    for (std::size_t i = 0; i < count; ++i) prv_put(static_cast<std::uint8_t>(value[i]));
}

void DataBuffer::writeShortBytes(Bytes const& value) {
    std::size_t count = std::min<std::size_t>(value.size(), 255);
    prv_put(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) prv_put(value[i]);
}

void DataBuffer::writeBytes(Bytes const& value, bool lengthPrefix) {
    if (lengthPrefix) writeLength(static_cast<std::uint32_t>(value.size()));
    for (std::uint8_t byte : value) prv_put(byte);
}

void DataBuffer::writeBuffer(DataBuffer const& other, bool lengthPrefix) {
    std::uint32_t count = other.m_position;
    if (lengthPrefix) writeLength(count);
    // Copied first: the other buffer may be this one.
    Bytes const bytes(other.m_data.begin(), other.m_data.begin() + count);
    for (std::uint8_t byte : bytes) prv_put(byte);
}

void DataBuffer::setPosition(std::uint32_t position) {
    if (position > m_data.size()) throw eof_error("position");
    m_position = position;
}

void DataBuffer::print(std::ostream& out) const {
    std::size_t const size = m_data.size();
    for (std::size_t line = 0; line < size; line += 20) {
        char cell[4];
        for (std::size_t column = 0; column < 20; ++column) {
            std::size_t at = line + column;
            if (at < size) {
                std::snprintf(cell, sizeof cell, "%02x", m_data[at]);
                out << cell;
            } else {
                out << "  ";
            }
            if (column % 4 == 3) out << ' ';
        }
        out << ' ';
        for (std::size_t column = 0; column < 20; ++column) {
            std::size_t at = line + column;
            if (at >= size) {
                out << ' ';
            } else {
                unsigned char c = m_data[at];
                out << (std::isprint(c) ? static_cast<char>(c) : '.');
            }
        }
        out << '\n';
    }
}

}  // namespace tuq::utils
