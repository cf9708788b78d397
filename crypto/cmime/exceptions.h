// Errors of the compressed-MIME body format.
#ifndef PAV_CMIME_EXCEPTIONS_H
#define PAV_CMIME_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace pav::cmime {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::cmime::exception") {}
};

struct invalid_message : virtual exception {
    explicit invalid_message(std::string const& message)
        : std::runtime_error("pav::cmime::invalid_message: " + message) {}
};

}  // namespace pav::cmime

#endif
