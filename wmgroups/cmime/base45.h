// The QR text form of an invitation: the data as one big number in base 45, then two check
// characters of CRC-16/MCRF4XX over the prefix and the digits.
#ifndef TUQ_CMIME_BASE45_H
#define TUQ_CMIME_BASE45_H

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::cmime {

// Reflected polynomial 0x8408, initial value 0xFFFF, no final XOR; continues from crc.
std::uint16_t crc16Mcrf4xx(std::string const& bytes, std::uint16_t crc = 0xFFFF);

void encodeBase45(std::string& out, std::vector<std::uint8_t> const& data, std::string const& prefix = {});
// False for a short text, a character outside the alphabet or a wrong check value.
bool decodeBase45(std::vector<std::uint8_t>& out, std::string const& text, std::string const& prefix = {});

}  // namespace tuq::cmime

#endif
