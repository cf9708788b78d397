#include "runtime/string/windows1252.h"

#include "runtime/string/utf8.h"

namespace orv::string::windows1252 {

namespace {

// Bytes 0x80 to 0x9F; the rest map to the code point of the same value.
std::uint16_t const st_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::uint32_t codePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return st_high[byte - 0x80];
    return byte;
}

void toUtf8(std::string& out, char const* begin, char const* end) {
    for (char const* p = begin; p != end; ++p) utf8::append(out, codePoint(static_cast<unsigned char>(*p)));
}

}  // namespace orv::string::windows1252
