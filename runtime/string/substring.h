// The substring [position, position + count) of a text, count clipped to the end.
#ifndef ORV_STRING_SUBSTRING_H
#define ORV_STRING_SUBSTRING_H

#include <stdexcept>
#include <string>

namespace orv::string::detail {

struct Span {
    char const* begin;
    char const* end;
};

// Throws std::out_of_range(error) when position is beyond the end; the end itself is an empty substring.
inline Span substring(std::string const& input, std::string::size_type position, std::string::size_type count,
                      char const* error) {
    if (position > input.size()) throw std::out_of_range(error);
    std::string::size_type left = input.size() - position;
    if (count > left) count = left;
    char const* begin = input.data() + position;
    return Span{begin, begin + count};
}

}  // namespace orv::string::detail

#endif
