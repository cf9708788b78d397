// UTF-8 code points as RFC 3629 defines them, for the normal forms of security answers.
#ifndef TUQ_UTILS_UTF8_H
#define TUQ_UTILS_UTF8_H

#include <cstdint>
#include <string>

namespace tuq::utils::utf8 {

// The code point at position, moving past it; false for an ill-formed or truncated sequence
// (overlong, surrogate, above U+10FFFF), then position is past the bytes examined.
bool readCodePoint(std::string const& text, std::size_t& position, std::uint32_t& codePoint);
// 1 to 4 bytes.
void appendCodePoint(std::string& text, std::uint32_t codePoint);

}  // namespace tuq::utils::utf8

#endif
