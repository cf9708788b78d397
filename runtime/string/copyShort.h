// Copying the few bytes of a short text without a library call: fixed-width copies the compiler
// turns into plain loads and stores.
#ifndef ORV_STRING_COPYSHORT_H
#define ORV_STRING_COPYSHORT_H

#include <cstddef>
#include <cstring>

namespace orv::string {

// n bytes from src to dst, which do not overlap; the end of what was written.
inline char* copyShort(char* dst, char const* src, std::size_t n) {
    for (; n >= 8; n -= 8, dst += 8, src += 8) std::memcpy(dst, src, 8);
    if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(dst, src, 2);
        std::memcpy(dst + n - 2, src + n - 2, 2);
    } else if (n == 1) {
        *dst = *src;
    }
    return dst + n;
}

}  // namespace orv::string

#endif
