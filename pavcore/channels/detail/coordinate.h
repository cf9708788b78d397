// A coordinate the UI sends as text: the whole text must be one decimal number.
#ifndef PAV_CHANNELS_DETAIL_COORDINATE_H
#define PAV_CHANNELS_DETAIL_COORDINATE_H

#include "runtime/json/parser/exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pav::channels::detail {

inline double coordinate(std::string const& text) {
    char const* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double const value = std::strtod(begin, &end);
    if (text.empty() || end != begin + text.size() || errno == ERANGE)
        throw orv::json::parser::exception("Invalid number in coordinates");
    return value;
}

}  // namespace pav::channels::detail

#endif
