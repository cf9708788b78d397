// windows-1252 (the legacy text of older peers) to UTF-8.
#ifndef ORV_STRING_WINDOWS1252_H
#define ORV_STRING_WINDOWS1252_H

#include <cstdint>
#include <string>

namespace orv::string::windows1252 {

// The code point of one byte; the five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D)
// keep their own value.
std::uint32_t codePoint(unsigned char byte);

// Appends each byte's character as UTF-8.
void toUtf8(std::string& out, char const* begin, char const* end);

}  // namespace orv::string::windows1252

#endif
