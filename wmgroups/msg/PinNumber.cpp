#include "wmgroups/msg/PinNumber.h"

#include <cstdio>
#include <string>

namespace tuq::msg {

std::uint32_t pinNumber(orv::pin::Pin const& pin) { return std::uint32_t(std::stoul(pin.text(), nullptr, 16)); }

orv::pin::Pin pinFromNumber(std::uint32_t number) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", number);
    return orv::pin::Pin(text);
}

}  // namespace tuq::msg
