// Errors of the HTTP client.
#ifndef ORV_HTTP_EXCEPTIONS_H
#define ORV_HTTP_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::http {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::http::exception") {}
    explicit exception(std::string const& message) : std::runtime_error("orv::http::exception: " + message) {}
};

struct init_error : virtual exception {
    explicit init_error(std::string const& message) : std::runtime_error("orv::http::init_error: " + message) {}
};

}  // namespace orv::http

#endif
