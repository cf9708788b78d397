// MD5 in lower-case hexadecimal, for the promoted-content service's digest.
#ifndef PAV_CHANNELS_DETAIL_MD5HEX_H
#define PAV_CHANNELS_DETAIL_MD5HEX_H

#include <string>

namespace pav::channels::detail {

// 32 lower-case hexadecimal digits; std::runtime_error when the digest can't be computed.
std::string md5Hex(std::string const& text);

}  // namespace pav::channels::detail

#endif
