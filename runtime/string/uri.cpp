#include "runtime/string/uri.h"

#include "runtime/string/substring.h"

#include <new>
#include <stdexcept>

namespace orv::string::uri {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

char const st_digits[] = "0123456789abcdef";

}  // namespace

void encode(std::string& out, std::string const& input, std::string::size_type position, std::string::size_type count) {
    auto span = detail::substring(input, position, count, "orv::string::uri::encode: pos not in string");
    for (char const* p = span.begin; p != span.end; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (unreserved(c)) {
            out.push_back(*p);
        } else {
            out.push_back('%');
            out.push_back(st_digits[c >> 4]);
            out.push_back(st_digits[c & 0x0F]);
        }
    }
}

std::uint8_t hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return std::uint8_t(c - '0');
    if (c >= 'a' && c <= 'f') return std::uint8_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return std::uint8_t(c - 'A' + 10);
    return 99;
}

bool decodeRange(std::string& out, char const* begin, char const* end) {
    std::size_t const n = std::size_t(end - begin);
    if (out.size() + n >= out.max_size()) throw std::bad_alloc();
    try {
        // Decoding never lengthens the text: the appends below never reallocate.
        out.reserve(out.size() + n);
        for (char const* p = begin; p != end; ++p) {
            if (*p == '+') {
                out.push_back(' ');
                continue;
            }
            if (*p == '%' && end - p > 2) {
                std::uint8_t high = hexDigitValue(p[1]);
                std::uint8_t low = hexDigitValue(p[2]);
                if (high <= 15 && low <= 15) {
                    out.push_back(static_cast<char>((high << 4) | low));
                    p += 2;
                    continue;
                }
            }
            out.push_back(*p);
        }
    } catch (std::length_error const&) {
        throw std::bad_alloc();
    }
    return true;
}

void decode(std::string& out, std::string const& input, std::string::size_type position, std::string::size_type count) {
    auto span = detail::substring(input, position, count, "orv::string::uri::decode: pos not in string");
    decodeRange(out, span.begin, span.end);
}

}  // namespace orv::string::uri
