// Printers of outside texts and bytes for log lines.
#ifndef TUQ_UTILS_PRINT_H
#define TUQ_UTILS_PRINT_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::utils {

// Every text from outside (names, keys, messages) reaches a log line through this: a backslash
// doubled, 0x20-0x7E as is, "\n" "\r" "\t", any other byte as a backslash and two hex digits. With
// withRaw and at least one hex form, " (" + the raw text + ")" follows.
struct Escaped {
    std::string const& text;
    bool withRaw;
};
inline Escaped escaped(std::string const& text, bool withRaw = false) { return Escaped{text, withRaw}; }
std::ostream& operator<<(std::ostream& out, Escaped const& value);

// Two lower-case hexadecimal digits per byte, no separators.
struct HexBytes {
    std::vector<std::uint8_t> const& bytes;
};
inline HexBytes hexBytes(std::vector<std::uint8_t> const& bytes) { return HexBytes{bytes}; }
std::ostream& operator<<(std::ostream& out, HexBytes const& value);

}  // namespace tuq::utils

#endif
