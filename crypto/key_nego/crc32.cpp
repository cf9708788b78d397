#include "crypto/key_nego/crc32.h"

#include <array>

namespace pav::key_nego {

namespace {

constexpr uint32_t st_reflectedPolynomial = 0xEDB88320;

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ st_reflectedPolynomial : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> st_table = makeTable();

}  // namespace

uint32_t crc32(void const* data, std::size_t length) {
    auto const* bytes = static_cast<unsigned char const*>(data);
    uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < length; ++i) crc = st_table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

}  // namespace pav::key_nego
