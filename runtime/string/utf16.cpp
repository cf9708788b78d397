#include "runtime/string/utf16.h"

#include "runtime/string/substring.h"
#include "runtime/string/utf8.h"

#include <cstdint>

namespace orv::string::utf16 {

namespace {

std::uint32_t unitAt(unsigned char const* p, int byteOrder) {
    return byteOrder == bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0];
}

void appendUnit(std::string& out, std::uint32_t unit, int byteOrder) {
    char high = static_cast<char>(unit >> 8);
    char low = static_cast<char>(unit & 0xFF);
    if (byteOrder == bigEndian) {
        out.push_back(high);
        out.push_back(low);
    } else {
        out.push_back(low);
        out.push_back(high);
    }
}

}  // namespace

bool toUtf8(std::string& out, std::string const& bytes, std::string::size_type position, std::string::size_type count,
            int byteOrder) {
    auto span = detail::substring(bytes, position, count, "orv::string::utf16::toUtf8: pos exceeds bounds of input");
    std::size_t length = static_cast<std::size_t>(span.end - span.begin);
    if (length % 2 != 0) return false;
    auto const* p = reinterpret_cast<unsigned char const*>(span.begin);
    auto const* end = p + length;
    while (p != end) {
        std::uint32_t unit = unitAt(p, byteOrder);
        p += 2;
        if (unit < 0xD800 || unit > 0xDFFF) {
            utf8::append(out, unit);
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (end - p < 2) break;
            std::uint32_t next = unitAt(p, byteOrder);
            p += 2;
            if (next >= 0xDC00 && next <= 0xDFFF)
                utf8::append(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        }
        // A lone low surrogate is dropped.
    }
    return true;
}

void fromUtf8(std::string& out, std::string const& input, std::string::size_type position, std::string::size_type count,
              int byteOrder) {
    auto span = detail::substring(input, position, count, "orv::string::utf16::fromUtf8: pos exceeds bounds of input");
    std::size_t length = static_cast<std::size_t>(span.end - span.begin);
    std::size_t at = 0;
    while (at < length) {
        std::int32_t cp = utf8::decode(span.begin, length, at);
        if (cp < 0) continue;
        auto u = static_cast<std::uint32_t>(cp);
        if (u < 0x10000) {
            appendUnit(out, u, byteOrder);
        } else {
            appendUnit(out, (u >> 10) + 0xD7C0, byteOrder);
            appendUnit(out, (u & 0x3FF) + 0xDC00, byteOrder);
        }
    }
}

}  // namespace orv::string::utf16
