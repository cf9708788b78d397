#include "wmgroups/cmime/base45.h"

#include <algorithm>

namespace tuq::cmime {
namespace {

char const ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:";
constexpr unsigned BASE = 45;

int digitOf(char c) {
    char const* end = ALPHABET + BASE;
    char const* at = std::find(ALPHABET, end, c);
    return at == end ? -1 : int(at - ALPHABET);
}

std::string checkCharacters(std::string const& prefix, std::string const& digits) {
    std::uint16_t const crc = crc16Mcrf4xx(digits, crc16Mcrf4xx(prefix));
    return {ALPHABET[(crc / BASE) % BASE], ALPHABET[crc % BASE]};
}

}  // namespace

std::uint16_t crc16Mcrf4xx(std::string const& bytes, std::uint16_t crc) {
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0x8408) : std::uint16_t(crc >> 1);
    }
    return crc;
}

void encodeBase45(std::string& out, std::vector<std::uint8_t> const& data, std::string const& prefix) {
    // Long division of the big-endian number by 45 until nothing is left.
    std::vector<std::uint8_t> number(std::find_if(data.begin(), data.end(), [](std::uint8_t b) { return b != 0; }),
                                     data.end());
    std::string digits;
    while (!number.empty()) {
        unsigned remainder = 0;
        std::vector<std::uint8_t> quotient;
        for (std::uint8_t byte : number) {
            unsigned const value = remainder * 256 + byte;
            if (!quotient.empty() || value / BASE) quotient.push_back(std::uint8_t(value / BASE));
            remainder = value % BASE;
        }
        digits += ALPHABET[remainder];
        number.swap(quotient);
    }
    std::reverse(digits.begin(), digits.end());
    out += digits + checkCharacters(prefix, digits);
}

bool decodeBase45(std::vector<std::uint8_t>& out, std::string const& text, std::string const& prefix) {
    if (text.size() < 2) return false;
    std::string const digits = text.substr(0, text.size() - 2);
    std::vector<std::uint8_t> number;  // big-endian, no leading zeros
    for (char c : digits) {
        int const digit = digitOf(c);
        if (digit < 0) return false;
        unsigned carry = unsigned(digit);
        for (auto it = number.rbegin(); it != number.rend(); ++it) {
            unsigned const value = unsigned(*it) * BASE + carry;
            *it = std::uint8_t(value & 0xFF);
            carry = value >> 8;
        }
        while (carry) {
            number.insert(number.begin(), std::uint8_t(carry & 0xFF));
            carry >>= 8;
        }
    }
    if (text.compare(text.size() - 2, 2, checkCharacters(prefix, digits)) != 0) return false;
    out.assign(number.begin(), number.end());
    return true;
}

}  // namespace tuq::cmime
