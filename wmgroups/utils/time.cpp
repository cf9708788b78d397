#include "wmgroups/utils/time.h"

#include <limits>

namespace tuq::utils {

std::string millisToSecondsText(std::uint64_t millis) { return std::to_string(millis / 1000); }

std::int64_t secondsTextToMillis(std::string const& text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == text.size()) return 0;
    // Kept within range of the product; a larger number is no number here.
    std::int64_t constexpr limit = std::numeric_limits<std::int64_t>::max() / 1000;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c < '0' || c > '9') return 0;
        if (value > (limit - (c - '0')) / 10) return 0;
        value = value * 10 + (c - '0');
    }
    return (negative ? -value : value) * 1000;
}

}  // namespace tuq::utils
