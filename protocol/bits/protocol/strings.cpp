#include "protocol/bits/protocol/strings.h"

#include "protocol/bits/LteReader.h"
#include "protocol/bits/hex.h"
#include "runtime/bits/exceptions.h"

namespace orv::bits::protocol {
namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; the unassigned ones keep their own value.
constexpr char32_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void decodeString(std::uint8_t type, char const* payload, std::size_t length, std::string& target) {
    if (type & 0x80) {
        if (length == 0) {
            throw invalid_string(type, "Missing UTF-8 marker");
        }
        if (payload[0] != '\0') {
            throw invalid_string(type, "Unsupported encoding marker=0x" + detail::hexDigits(payload, 1));
        }
        target.assign(payload + 1, length - 1);
        return;
    }
    if (length > 0 && payload[length - 1] == '\0') {
        --length;
    }
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        auto byte = static_cast<unsigned char>(payload[i]);
        appendUtf8(byte >= 0x80 && byte < 0xA0 ? cp1252High[byte - 0x80] : byte, text);
    }
    target.swap(text);
}

void readString(LteReader const& lte, std::string& target) {
    decodeString(lte.type, lte.payloadBegin, static_cast<std::size_t>(lte.payloadEnd - lte.payloadBegin), target);
}

}  // namespace orv::bits::protocol
