// Times of the groups service: unsigned milliseconds since 1970-01-01 UTC.
#ifndef TUQ_UTILS_TIME_H
#define TUQ_UTILS_TIME_H

#include <cstdint>
#include <string>

namespace tuq::utils {

// Whole seconds, the remainder dropped.
std::string millisToSecondsText(std::uint64_t millis);
// A signed decimal number of seconds times 1000; 0 when the text is not one.
std::int64_t secondsTextToMillis(std::string const& text);

}  // namespace tuq::utils

#endif
