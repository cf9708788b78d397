// Errors of the platform clients: data from a device service that has not the expected form, or
// that could not be read. The most derived class builds the one what() text.
#ifndef PAV_DEVICE_EXCEPTIONS_H
#define PAV_DEVICE_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace pav::device {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::device::exception") {}
    explicit exception(std::string const& detail) : std::runtime_error("pav::device::exception: " + detail) {}
};

struct error : virtual exception {
    error() : std::runtime_error("pav::device::error") {}
};

struct invalid_format : virtual error {
    explicit invalid_format(std::string const& detail) : std::runtime_error("pav::device::invalid_format: " + detail) {}
};

struct read_error : virtual error {
    explicit read_error(std::string const& detail) : std::runtime_error("pav::device::read_error: " + detail) {}
};

}  // namespace pav::device

#endif
