// UTF-8 decoding, encoding and character-aware cutting.
#ifndef ORV_STRING_UTF8_H
#define ORV_STRING_UTF8_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::string::utf8 {

// Decodes the well-formed sequence at position and moves past it. Returns -1 at the end (position
// unchanged) and for a malformed sequence, which is skipped whole as far as its lead byte claims.
std::int32_t decode(unsigned char const* bytes, std::size_t length, std::size_t& position);
inline std::int32_t decode(char const* bytes, std::size_t length, std::size_t& position) {
    return decode(reinterpret_cast<unsigned char const*>(bytes), length, position);
}

// Appends the code point in the standard 1- to 4-byte form.
void append(std::string& out, std::uint32_t codePoint);

// The position after the first n characters; no validation, continuation bytes never start one.
char const* advance(char const* begin, char const* end, std::size_t n);
// The end of the longest prefix of at most n characters; a character is never split.
inline char const* truncate(char const* begin, char const* end, std::size_t n) { return advance(begin, end, n); }

}  // namespace orv::string::utf8

#endif
