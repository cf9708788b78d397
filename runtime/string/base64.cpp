#include "runtime/string/base64.h"

#include "runtime/string/substring.h"

#include <cstdint>

namespace orv::string::base64 {

namespace {

char const st_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Largest input whose encoding still has a length that fits 32 bits.
constexpr std::uint64_t st_maxInput = 3221225467ULL;

// Value of an alphabet character, -1 for anything else ("=" included).
int value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool decodeGroups(std::string& out, unsigned char const* p, unsigned char const* end) {
    while (p != end) {
        bool last = end - p == 4;
        int a = value(p[0]);
        int b = value(p[1]);
        if (a < 0 || b < 0) return false;
        if (p[2] == '=') {
            // One byte: "xx==", the second character's low 4 bits unused.
            if (!last || p[3] != '=' || (b & 0x0F) != 0) return false;
            out.push_back(static_cast<char>((a << 2) | (b >> 4)));
            return true;
        }
        int c = value(p[2]);
        if (c < 0) return false;
        if (p[3] == '=') {
            if (!last || (c & 0x03) != 0) return false;
            out.push_back(static_cast<char>((a << 2) | (b >> 4)));
            out.push_back(static_cast<char>(((b & 0x0F) << 4) | (c >> 2)));
            return true;
        }
        int d = value(p[3]);
        if (d < 0) return false;
        out.push_back(static_cast<char>((a << 2) | (b >> 4)));
        out.push_back(static_cast<char>(((b & 0x0F) << 4) | (c >> 2)));
        out.push_back(static_cast<char>(((c & 0x03) << 6) | d));
        p += 4;
    }
    return true;
}

}  // namespace

bool encodeRange(std::string& out, char const* begin, char const* end) {
    std::uint64_t length = static_cast<std::uint64_t>(end - begin);
    if (length == 0) return true;
    if (length > st_maxInput) return false;
    std::uint64_t added = (length + 2) / 3 * 4;
    if (added > out.max_size() - out.size()) return false;
    out.reserve(out.size() + added);
    auto const* p = reinterpret_cast<unsigned char const*>(begin);
    auto const* e = reinterpret_cast<unsigned char const*>(end);
    for (; e - p >= 3; p += 3) {
        out.push_back(st_alphabet[p[0] >> 2]);
        out.push_back(st_alphabet[((p[0] & 0x03) << 4) | (p[1] >> 4)]);
        out.push_back(st_alphabet[((p[1] & 0x0F) << 2) | (p[2] >> 6)]);
        out.push_back(st_alphabet[p[2] & 0x3F]);
    }
    if (e - p == 1) {
        out.push_back(st_alphabet[p[0] >> 2]);
        out.push_back(st_alphabet[(p[0] & 0x03) << 4]);
        out.append("==");
    } else if (e - p == 2) {
        out.push_back(st_alphabet[p[0] >> 2]);
        out.push_back(st_alphabet[((p[0] & 0x03) << 4) | (p[1] >> 4)]);
        out.push_back(st_alphabet[(p[1] & 0x0F) << 2]);
        out.push_back('=');
    }
    return true;
}

bool encode(std::string& out, std::string const& input, std::string::size_type position, std::string::size_type count) {
    auto span = detail::substring(input, position, count, "orv::string::base64::encode: pos not in string");
    return encodeRange(out, span.begin, span.end);
}

bool decodeRange(std::string& out, char const* begin, char const* end) {
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length == 0) return true;
    if (length % 4 != 0) return false;
    std::string::size_type before = out.size();
    out.reserve(before + length / 4 * 3);
    if (!decodeGroups(out, reinterpret_cast<unsigned char const*>(begin),
                      reinterpret_cast<unsigned char const*>(end))) {
        out.resize(before);
        return false;
    }
    return true;
}

bool decode(std::string& out, std::string const& input, std::string::size_type position, std::string::size_type count) {
    auto span = detail::substring(input, position, count, "orv::string::base64::decode: pos not in string");
    return decodeRange(out, span.begin, span.end);
}

}  // namespace orv::string::base64
