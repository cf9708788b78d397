// Errors of the transport's socket layer.
#ifndef ORV_QMT_WMIO_EXCEPTIONS_H
#define ORV_QMT_WMIO_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::qmt::wmio {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::qmt::wmio::exception") {}
};

namespace detail {

struct invalid_address : virtual exception {
    explicit invalid_address(std::string const& text)
        : std::runtime_error("orv::qmt::wmio::detail::invalid_address: " + text) {}
};

}  // namespace detail
}  // namespace orv::qmt::wmio

#endif
