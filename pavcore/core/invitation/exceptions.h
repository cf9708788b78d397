// Errors of the invitation payload.
#ifndef PAV_INVITATION_EXCEPTIONS_H
#define PAV_INVITATION_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace pav::invitation {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::invitation::exception") {}
};

// A received payload that can't be read.
struct invalid_invitation : virtual exception {
    explicit invalid_invitation(std::string const& message)
        : std::runtime_error("pav::invitation::invalid_invitation: " + message) {}
};

}  // namespace pav::invitation

#endif
