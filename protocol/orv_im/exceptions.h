// Errors of the server messages and addresses.
#ifndef ORV_ORV_IM_EXCEPTIONS_H
#define ORV_ORV_IM_EXCEPTIONS_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orv::orv_im {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::orv_im::exception") {}
};

struct invalid_message : virtual exception {
    explicit invalid_message(std::string const& text) : std::runtime_error("orv::orv_im::invalid_message: " + text) {}
    invalid_message(std::string const& className, std::string const& text, std::size_t offset)
        : std::runtime_error("orv::orv_im::invalid_message: " + className + ": " + text +
                             " at offset=" + std::to_string(offset)) {}
};

struct invalid_address : virtual exception {
    explicit invalid_address(std::string const& text) : std::runtime_error("orv::orv_im::invalid_address: " + text) {}
};

namespace detail {

struct invalid_string : virtual exception {
    invalid_string(unsigned type, std::string const& text)
        : std::runtime_error("orv::orv_im::detail::invalid_string: In LTE type=" + std::to_string(type) + ": " + text) {
    }
};

}  // namespace detail
}  // namespace orv::orv_im

#endif
