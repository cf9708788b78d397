#include "runtime/json/escape.h"

#include "runtime/string/copyShort.h"

#include <cstdint>
#include <cstring>

namespace orv::json {

namespace {

bool needsEscape(unsigned char b) { return b < 0x20 || b == '"' || b == '\\' || b == 0x7F; }

// The first byte in [p, end) that needs an escape, or end; eight bytes per step where it can.
char const* findEscape(char const* p, char const* end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        std::uint64_t const quote = word ^ (ones * '"');
        std::uint64_t const backslash = word ^ (ones * '\\');
        std::uint64_t const del = word ^ (ones * 0x7F);
        // High bit set where a byte is below 0x20 or was zero after the xor; false hits can only
        // sit above a true one, so the lowest is exact.
        std::uint64_t const hits = (((word - ones * 0x20) & ~word) | ((quote - ones) & ~quote) |
                                    ((backslash - ones) & ~backslash) | ((del - ones) & ~del)) &
                                   highs;
        if (hits) return p + (__builtin_ctzll(hits) >> 3);
        p += 8;
    }
#endif
    while (p != end && !needsEscape(static_cast<unsigned char>(*p))) ++p;
    return p;
}

char const st_digits[] = "0123456789abcdef";

// The escaped text at out, which has room for six bytes per byte of text; its end.
char* escapeTo(char* out, char const* p, char const* const end) {
    for (;;) {
        char const* run = p;
        p = findEscape(p, end);
        out = string::copyShort(out, run, static_cast<std::size_t>(p - run));
        if (p == end) return out;
        auto b = static_cast<unsigned char>(*p++);
        *out++ = '\\';
        switch (b) {
        case '"': *out++ = '"'; break;
        case '\\': *out++ = '\\'; break;
        case 0x08: *out++ = 'b'; break;
        case 0x0C: *out++ = 'f'; break;
        case 0x0A: *out++ = 'n'; break;
        case 0x0D: *out++ = 'r'; break;
        case 0x09: *out++ = 't'; break;
        default:
            std::memcpy(out, "u00", 3);
            out[3] = st_digits[b >> 4];
            out[4] = st_digits[b & 0x0F];
            out += 5;
        }
    }
}

}  // namespace

void escape(std::string& out, std::string_view text) {
    // In slices escaped aside, each appended once.
    constexpr std::size_t st_slice = 128;
    char piece[6 * st_slice];
    char const* p = text.data();
    char const* const end = p + text.size();
    while (p != end) {
        char const* const sliceEnd = end - p > static_cast<std::ptrdiff_t>(st_slice) ? p + st_slice : end;
        out.append(piece, static_cast<std::size_t>(escapeTo(piece, p, sliceEnd) - piece));
        p = sliceEnd;
    }
}

void writeString(std::string& out, std::string_view text) {
    out.push_back('"');
    escape(out, text);
    out.push_back('"');
}

void writeMember(std::string& out, char separator, std::string_view key, char const* value, std::size_t size) {
    // Keys and most values are short: built aside, escapes and all, and appended once.
    constexpr std::size_t st_piece = 768;
    if (6 * (key.size() + size) + 6 <= st_piece) {
        char piece[st_piece];
        char* p = piece;
        if (separator) *p++ = separator;
        *p++ = '"';
        p = escapeTo(p, key.data(), key.data() + key.size());
        *p++ = '"';
        *p++ = ':';
        if (value) {
            *p++ = '"';
            p = escapeTo(p, value, value + size);
            *p++ = '"';
        }
        out.append(piece, static_cast<std::size_t>(p - piece));
        return;
    }
    if (separator) out.push_back(separator);
    writeString(out, key);
    out.push_back(':');
    if (value) writeString(out, std::string_view(value, size));
}

void writeNull(std::string& out) { out += "null"; }

}  // namespace orv::json
