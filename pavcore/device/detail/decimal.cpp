#include "pavcore/device/detail/decimal.h"

namespace pav::device::detail {

bool isDigits(std::string const& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool parseId(std::string const& text, std::uint64_t& id) {
    if (!isDigits(text) || text.size() > 20) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        std::uint64_t const digit = std::uint64_t(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    id = value;
    return true;
}

}  // namespace pav::device::detail
