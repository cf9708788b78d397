// The 6-byte headers of the key-negotiation messages: four letters and 0x00 0x02.
#ifndef PAV_KEY_NEGO_HEADERS_H
#define PAV_KEY_NEGO_HEADERS_H

#include <cstddef>
#include <cstring>
#include <string>

namespace pav::key_nego::header {

constexpr std::size_t size = 6;
constexpr char nego[] = "NEGO\0\2";
constexpr char serx[] = "SERX\0\2";
constexpr char devy[] = "DEVY\0\2";

inline void append(std::string& out, char const* header) { out.append(header, size); }

inline bool matches(char const* begin, char const* end, char const* header) {
    return static_cast<std::size_t>(end - begin) >= size && std::memcmp(begin, header, size) == 0;
}

}  // namespace pav::key_nego::header

#endif
