// Tolerant conversion of a text to a PIN.
#ifndef TUQ_UTILS_PIN_H
#define TUQ_UTILS_PIN_H

#include "runtime/pin/Pin.h"

#include <string>

namespace tuq::utils::pin {

// The zero PIN, with a warning, for a text that is no PIN; never raises.
orv::pin::Pin fromString(std::string const& text);

}  // namespace tuq::utils::pin

#endif
