// Hexadecimal text of bytes, and the four-digit units of "\u" escapes.
#ifndef ORV_STRING_HEX_H
#define ORV_STRING_HEX_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::string::hex {

// Case flag: 1 selects upper-case digits, any other value lower case.
constexpr int lower = 0;
constexpr int upper = 1;

char const* digits(int caseFlag);

// Appends two digits per byte, high nibble first.
void append(std::string& out, void const* bytes, std::size_t length, int caseFlag = lower);

struct Bytes {
    void const* bytes;
    std::size_t length;
    int caseFlag = lower;
};

std::ostream& write(std::ostream& out, Bytes const& bytes);
inline std::ostream& operator<<(std::ostream& out, Bytes const& bytes) { return write(out, bytes); }

// Exactly four hexadecimal digits of either case, most significant first.
bool parseUnit(char const* digits, std::uint16_t& result);

}  // namespace orv::string::hex

#endif
