// SHA-1 of a list of texts, as 40 lower-case hexadecimal digits.
#ifndef ORV_OS_SHA1HEX_H
#define ORV_OS_SHA1HEX_H

#include <cstddef>
#include <string>

namespace orv::os {

// Digest of texts[1] .. texts[count - 1] concatenated; texts[0] is skipped (the schema tables keep
// version 0's empty script there). out is replaced. Throws orv::db::db_error on a digest failure.
std::string& sha1Hex(std::string& out, char const* const* texts, std::size_t count);

}  // namespace orv::os

#endif
