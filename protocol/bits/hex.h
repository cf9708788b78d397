// Lower-case hexadecimal digits of a byte range, for error texts and dumps.
#ifndef ORV_BITS_HEX_H
#define ORV_BITS_HEX_H

#include <cstddef>
#include <string>

namespace orv::bits::detail {

std::string hexDigits(char const* bytes, std::size_t count);

}  // namespace orv::bits::detail

#endif
