// The one JSON string escaping of the services.
#ifndef ORV_JSON_ESCAPE_H
#define ORV_JSON_ESCAPE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::json {

// Appends the text with quote, backslash and control bytes escaped; UTF-8 bytes pass unchanged.
void escape(std::string& out, std::string_view text);

// A double quote, the escaped text, a double quote.
void writeString(std::string& out, std::string_view text);

// An object's member in one piece where it can: the separator before it ('\0': none), the quoted,
// escaped key, ":", and the quoted, escaped value (or nothing, when value is null).
void writeMember(std::string& out, char separator, std::string_view key, char const* value, std::size_t size);

// The literal null.
void writeNull(std::string& out);

}  // namespace orv::json

#endif
