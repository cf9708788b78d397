// UTF-16 (either byte order) to and from UTF-8.
#ifndef ORV_STRING_UTF16_H
#define ORV_STRING_UTF16_H

#include <string>

namespace orv::string::utf16 {

// Byte order: 1 is big-endian, any other value little-endian.
constexpr int littleEndian = 0;
constexpr int bigEndian = 1;

// False (nothing appended) for an odd byte count; unpaired surrogates are dropped.
bool toUtf8(std::string& out, std::string const& bytes, std::string::size_type position, std::string::size_type count,
            int byteOrder);

// Malformed UTF-8 sequences append nothing.
void fromUtf8(std::string& out, std::string const& input, std::string::size_type position, std::string::size_type count,
              int byteOrder);

}  // namespace orv::string::utf16

#endif
