// UTF-8 to ISO 8859-1.
#ifndef ORV_STRING_ISO8859_H
#define ORV_STRING_ISO8859_H

#include <string>

namespace orv::string::iso8859 {

// Code points below 256 become one byte; every other character and every malformed sequence "?".
void fromUtf8(std::string& out, std::string const& input, std::string::size_type position = 0,
              std::string::size_type count = std::string::npos);

}  // namespace orv::string::iso8859

#endif
