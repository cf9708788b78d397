// Errors of the device layer.
#ifndef ORV_DEVICE_EXCEPTIONS_H
#define ORV_DEVICE_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::device {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::device::exception") {}
};

struct error : virtual exception {
    error() : std::runtime_error("orv::device::error") {}

protected:
    explicit error(int) : std::runtime_error("") {}
};

struct invalid_format : virtual error {
    explicit invalid_format(std::string const& message)
        : std::runtime_error("orv::device::invalid_format: " + message), error(0) {}
};

struct read_error : virtual error {
    explicit read_error(std::string const& message)
        : std::runtime_error("orv::device::read_error: " + message), error(0) {}
};

}  // namespace orv::device

#endif
