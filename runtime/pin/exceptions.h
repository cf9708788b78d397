// Errors of the device PIN type.
#ifndef ORV_PIN_EXCEPTIONS_H
#define ORV_PIN_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::pin {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::pin::exception") {}
};

struct invalid_pin : virtual exception {
    explicit invalid_pin(std::string const& text) : std::runtime_error("orv::pin::invalid_pin: " + text) {}
};

}  // namespace orv::pin

#endif
