// Base64 with the standard alphabet and "=" padding, no line breaks; decoding is strict.
#ifndef ORV_STRING_BASE64_H
#define ORV_STRING_BASE64_H

#include <string>

namespace orv::string::base64 {

// Results are appended to out. False means nothing was appended.
bool encode(std::string& out, std::string const& input, std::string::size_type position = 0,
            std::string::size_type count = std::string::npos);
bool encodeRange(std::string& out, char const* begin, char const* end);

bool decode(std::string& out, std::string const& input, std::string::size_type position = 0,
            std::string::size_type count = std::string::npos);
bool decodeRange(std::string& out, char const* begin, char const* end);

}  // namespace orv::string::base64

#endif
