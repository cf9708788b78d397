// Errors of the tag-length and arithmetic coding primitives.
#ifndef ORV_BITS_EXCEPTIONS_H
#define ORV_BITS_EXCEPTIONS_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orv::bits {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::bits::exception") {}
};

struct invalid_lte : virtual exception {
    explicit invalid_lte(std::string const& message) : std::runtime_error("orv::bits::invalid_lte: " + message) {}
};

struct invalid_tle : virtual exception {
    explicit invalid_tle(std::string const& message) : std::runtime_error("orv::bits::invalid_tle: " + message) {}
};

struct invalid_varlength_encoding : virtual exception {
    explicit invalid_varlength_encoding(std::string const& hexDigits)
        : std::runtime_error("orv::bits::invalid_varlength_encoding: 0x" + hexDigits) {}
};

struct overflow_error : virtual exception {
    overflow_error(std::size_t position, std::size_t required, std::size_t size)
        : std::runtime_error("orv::bits::overflow_error: Can't insert arithmetic value at pos=" +
                             std::to_string(position) + ". The bytes required=" + std::to_string(required) +
                             " exceeds the bounds of the buffer, size=" + std::to_string(size)) {}
};

struct underflow_error : virtual exception {
    underflow_error(std::size_t required, std::size_t available)
        : std::runtime_error(
              "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes available=" +
              std::to_string(available) + ", required=" + std::to_string(required)) {}
};

namespace protocol {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::bits::protocol::exception") {}
};

struct invalid_string : virtual exception {
    invalid_string(unsigned type, std::string const& message)
        : std::runtime_error("orv::bits::protocol::invalid_string: In LTE type=" + std::to_string(type) + ": " +
                             message) {}
};

}  // namespace protocol
}  // namespace orv::bits

#endif
