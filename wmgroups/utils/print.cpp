#include "wmgroups/utils/print.h"

#include <ostream>

namespace tuq::utils {

namespace {
char const st_digits[] = "0123456789abcdef";
}

std::ostream& operator<<(std::ostream& out, Escaped const& value) {
    bool hex = false;
    for (char c : value.text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out << "\\\\";
        } else if (byte >= 0x20 && byte <= 0x7E) {
            out << c;
        } else if (byte == '\n') {
            out << "\\n";
        } else if (byte == '\r') {
            out << "\\r";
        } else if (byte == '\t') {
            out << "\\t";
        } else {
            out << '\\' << st_digits[byte >> 4] << st_digits[byte & 0xF];
            hex = true;
        }
    }
    if (hex && value.withRaw) out << " (" << value.text << ")";
    return out;
}

std::ostream& operator<<(std::ostream& out, HexBytes const& value) {
    for (std::uint8_t byte : value.bytes) out << st_digits[byte >> 4] << st_digits[byte & 0xF];
    return out;
}

}  // namespace tuq::utils
