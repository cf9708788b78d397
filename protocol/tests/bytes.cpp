#include "bytes.h"

#include <cctype>
#include <stdexcept>

namespace pav::testing {

std::string bytes(char const* hex) {
    std::string out;
    int high = -1;
    for (char const* p = hex; *p; ++p) {
        if (*p == ' ' || *p == '|') {
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(*p))) {
            throw std::invalid_argument(std::string("bad hex: ") + hex);
        }
        int digit = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (std::tolower(*p) - 'a' + 10);
        if (high < 0) {
            high = digit;
        } else {
            out += static_cast<char>(high << 4 | digit);
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument(std::string("odd hex: ") + hex);
    }
    return out;
}

std::string tle(unsigned type, char const* payloadHex) {
    std::string payload = bytes(payloadHex);
    std::string out(1, static_cast<char>(type));
    std::size_t length = payload.size();
    std::string groups;
    do {
        groups.insert(groups.begin(), static_cast<char>((length & 0x7F) | (groups.empty() ? 0 : 0x80)));
        length >>= 7;
    } while (length);
    return out + groups + payload;
}

std::string hex(std::string const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out += ' ';
        }
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace pav::testing
