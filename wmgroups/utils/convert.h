// Conversions shared by the peer messages and the stores: PINs as numbers, bytes, hexadecimal
// texts and the group URIs built from numbers.
#ifndef TUQ_UTILS_CONVERT_H
#define TUQ_UTILS_CONVERT_H

#include "runtime/pin/Pin.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::utils {

// The PIN's text read as a hexadecimal number.
std::uint32_t pinToInt(std::string const& pinText);
orv::pin::Pin intToPin(std::uint32_t value);

// 0 unless exactly 8 bytes.
std::uint64_t bytesToUint64(std::vector<std::uint8_t> const& bytes);
void uint64ToBytes(std::uint64_t value, std::vector<std::uint8_t>& bytes);

std::string toHexText(std::uint64_t value);
// Left-padded with "0" to width when width is not 0.
std::string toHexText(std::uint32_t value, unsigned width);
std::uint64_t hexTextToUint64(std::string const& text, std::uint64_t defaultValue);
std::uint32_t hexTextToUint32(std::string const& text, std::uint32_t defaultValue);

std::vector<std::uint8_t> readAll(std::istream& in);

std::string makeGroupUri(std::uint32_t groupId);
std::string makeGroupPictureUri(std::uint32_t groupId, std::uint64_t pictureId);

}  // namespace tuq::utils

#endif
