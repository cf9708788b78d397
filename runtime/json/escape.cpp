#include "runtime/json/escape.h"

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

// n bytes from src to dst with fixed-width copies (no library call for the short texts of a member).
char* copyShort(char* dst, char const* src, std::size_t n) {
    for (; n >= 8; n -= 8, dst += 8, src += 8) std::memcpy(dst, src, 8);
    if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(dst, src, 2);
        std::memcpy(dst + n - 2, src + n - 2, 2);
    } else if (n == 1) {
        *dst = *src;
    }
    return dst + n;
}

bool isPlain(char const* text, std::size_t size) { return findEscape(text, text + size) == text + size; }

}  // namespace

void escape(std::string& out, std::string_view text) {
    static char const st_digits[] = "0123456789abcdef";
    char const* p = text.data();
    char const* const end = p + text.size();
    for (;;) {
        // Plain bytes in one piece (by pointer and count: an iterator range takes the general path).
        char const* run = p;
        p = findEscape(p, end);
        out.append(run, static_cast<std::size_t>(p - run));
        if (p == end) return;
        auto b = static_cast<unsigned char>(*p++);
        switch (b) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x08: out += "\\b"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0D: out += "\\r"; break;
        case 0x09: out += "\\t"; break;
        default:
            out += "\\u00";
            out.push_back(st_digits[b >> 4]);
            out.push_back(st_digits[b & 0x0F]);
        }
    }
}

void writeString(std::string& out, std::string_view text) {
    out.push_back('"');
    escape(out, text);
    out.push_back('"');
}

void writeMember(std::string& out, char separator, std::string_view key, char const* value, std::size_t size) {
    // Keys and most values are short and plain: built aside and appended once.
    constexpr std::size_t st_piece = 120;
    if (key.size() + size <= st_piece && isPlain(key.data(), key.size()) && (!value || isPlain(value, size))) {
        char piece[st_piece + 8];
        char* p = piece;
        if (separator) *p++ = separator;
        *p++ = '"';
        p = copyShort(p, key.data(), key.size());
        *p++ = '"';
        *p++ = ':';
        if (value) {
            *p++ = '"';
            p = copyShort(p, value, size);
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
