// Errors of the usage-metrics client.
#ifndef ORV_CCL_EXCEPTIONS_H
#define ORV_CCL_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::ccl {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::ccl::exception") {}
};

struct ccl_error : virtual exception {
    explicit ccl_error(std::string const& message) : std::runtime_error("orv::ccl::ccl_error: " + message) {}
};

}  // namespace orv::ccl

#endif
