// Errors of the messaging core.
#ifndef PAV_CORE_EXCEPTIONS_H
#define PAV_CORE_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace pav::core {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::core::exception") {}
};

// A component can't be built from its configuration or environment.
struct init_error : virtual exception {
    explicit init_error(std::string const& message) : std::runtime_error("pav::core::init_error: " + message) {}
};

}  // namespace pav::core

#endif
