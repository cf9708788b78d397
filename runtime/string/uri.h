// Percent-encoding of URI components.
#ifndef ORV_STRING_URI_H
#define ORV_STRING_URI_H

#include <cstdint>
#include <string>

namespace orv::string::uri {

// Keeps the unreserved characters A-Z a-z 0-9 - . _ ~; every other byte becomes "%xx" (lower case).
void encode(std::string& out, std::string const& input, std::string::size_type position = 0,
            std::string::size_type count = std::string::npos);

// "+" becomes a space and "%XX" its byte; a "%" without two hexadecimal digits is kept as it is.
void decode(std::string& out, std::string const& input, std::string::size_type position = 0,
            std::string::size_type count = std::string::npos);
// Appends the decoded range; true. Throws std::bad_alloc, with nothing appended, when the output
// could not hold it.
bool decodeRange(std::string& out, char const* begin, char const* end);
// 0 to 15 for a hexadecimal digit of either case, 99 for any other byte.
std::uint8_t hexDigitValue(char c);

}  // namespace orv::string::uri

#endif
