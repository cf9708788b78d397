// Errors of the transport proxy codec.
#ifndef ORV_QMT_PROXY_EXCEPTIONS_H
#define ORV_QMT_PROXY_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::qmt_proxy {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::qmt_proxy::exception") {}
};

// what() is exactly the text given.
struct invalid_message : virtual exception {
    explicit invalid_message(std::string const& text) : std::runtime_error(text) {}
};

}  // namespace orv::qmt_proxy

#endif
