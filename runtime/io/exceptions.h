// Errors of the event loop.
#ifndef ORV_IO_EXCEPTIONS_H
#define ORV_IO_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::io {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::io::exception") {}
};

struct init_error : virtual exception {
    explicit init_error(std::string const& message) : std::runtime_error("orv::io::init_error: " + message) {}
};

}  // namespace orv::io

#endif
