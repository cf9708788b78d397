// The byte buffer of every binary encoding of the groups service: big-endian integers, one-byte or
// base-128 lengths, one position for reading and writing.
#ifndef TUQ_UTILS_DATABUFFER_H
#define TUQ_UTILS_DATABUFFER_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::utils {

class DataBuffer {
public:
    using Bytes = std::vector<std::uint8_t>;

    DataBuffer();
    explicit DataBuffer(std::string const& bytes);
    explicit DataBuffer(Bytes const& bytes);

    std::uint8_t peekByte() const;
    std::uint8_t readByte(bool sizeCheck = false);
    std::uint32_t readLength();
    std::uint16_t readShort(bool sizeCheck = false);
    std::uint32_t readInt(bool sizeCheck = false);
    std::uint64_t readLong(bool sizeCheck = false);
    bool readBool(bool sizeCheck = false);
    // A one-byte length, or a base-128 one when longLength.
    void readString(std::string& target, bool longLength = false);
    void readShortBytes(Bytes& target);
    void readBytes(Bytes& target);

    void writeByte(std::uint8_t value);
    void writeSizedByte(std::uint8_t value, bool sizePrefix = true);
    void writeBool(bool value, bool sizePrefix = false);
    void writeShort(std::uint16_t value, bool sizePrefix = false);
    void writeInt(std::uint32_t value, bool sizePrefix = false);
    void writeLong(std::uint64_t value, bool sizePrefix = false);
    void writeLength(std::uint32_t value);
    enum class Length { none, oneByte, base128 };
    // oneByte cuts the text to its first 255 bytes.
    void writeString(std::string const& value, Length length);
    void writeShortBytes(Bytes const& value);
    void writeBytes(Bytes const& value, bool lengthPrefix = true);
    // What was written into the other buffer: its first position-many bytes.
    void writeBuffer(DataBuffer const& other, bool lengthPrefix = true);

    std::uint32_t getPosition() const { return m_position; }
    void setPosition(std::uint32_t position);
    void getData(Bytes& target) const { target = m_data; }
    Bytes const& data() const { return m_data; }
    // Lines of 20 bytes: hexadecimal in groups of four, then the bytes as characters.
    void print(std::ostream& out) const;

private:
    void prv_need(std::uint64_t count) const;
    void prv_put(std::uint8_t byte);
    std::uint8_t prv_get();
    void prv_checkSize(std::uint32_t width, char const* message);

    Bytes m_data;
    std::uint32_t m_position = 0;
};

}  // namespace tuq::utils

#endif
