// A PIN travels in peer messages as the 32-bit number its eight hexadecimal digits spell.
#ifndef TUQ_MSG_PINNUMBER_H
#define TUQ_MSG_PINNUMBER_H

#include "runtime/pin/Pin.h"

#include <cstdint>

namespace tuq::msg {

std::uint32_t pinNumber(orv::pin::Pin const& pin);
orv::pin::Pin pinFromNumber(std::uint32_t number);

}  // namespace tuq::msg

#endif
