// Errors of the application platform.
#ifndef PAV_PLATFORM_EXCEPTIONS_H
#define PAV_PLATFORM_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace pav::platform {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::platform::exception") {}
};

// An application object can't be built for a client (no name, no description, a bad record).
struct init_error : virtual exception {
    explicit init_error(std::string const& message) : std::runtime_error("pav::platform::init_error: " + message) {}
};

}  // namespace pav::platform

#endif
