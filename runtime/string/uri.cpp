#include "runtime/string/uri.h"

#include "runtime/string/substring.h"

namespace orv::string::uri {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char const st_digits[] = "0123456789abcdef";

}  // namespace

void encode(std::string& out, std::string const& input, std::string::size_type position,
            std::string::size_type count) {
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

bool decodeRange(std::string& out, char const* begin, char const* end) {
    for (char const* p = begin; p != end; ++p) {
        if (*p == '+') {
            out.push_back(' ');
            continue;
        }
        if (*p == '%' && end - p > 2) {
            int high = digitValue(p[1]);
            int low = digitValue(p[2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>((high << 4) | low));
                p += 2;
                continue;
            }
        }
        out.push_back(*p);
    }
    return true;
}

void decode(std::string& out, std::string const& input, std::string::size_type position,
            std::string::size_type count) {
    auto span = detail::substring(input, position, count, "orv::string::uri::decode: pos not in string");
    decodeRange(out, span.begin, span.end);
}

}  // namespace orv::string::uri
