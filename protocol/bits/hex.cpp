#include "protocol/bits/hex.h"

namespace orv::bits::detail {

std::string hexDigits(char const* bytes, std::size_t count) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace orv::bits::detail
