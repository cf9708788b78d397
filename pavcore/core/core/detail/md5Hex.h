// MD5 in lower-case hexadecimal, as contacts prove their registration password to each other.
#ifndef PAV_CORE_DETAIL_MD5HEX_H
#define PAV_CORE_DETAIL_MD5HEX_H

#include <string>

namespace pav::core::detail {

// 32 lower-case hexadecimal digits; empty when the digest fails.
std::string md5Hex(std::string const& text);

}  // namespace pav::core::detail

#endif
