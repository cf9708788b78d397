// Errors of the invitation text forms.
#ifndef TUQ_CMIME_EXCEPTIONS_H
#define TUQ_CMIME_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace tuq::cmime {

struct exception : std::runtime_error {
    explicit exception(std::string const& message) : std::runtime_error(message) {}
};

// The body is not an invitation.
struct invalid_message : exception {
    explicit invalid_message(std::string const& text) : exception("TUQ::cmime::invalid_message: " + text) {}
};

struct invalid_invitation : exception {
    explicit invalid_invitation(std::string const& text) : exception("TUQ::cmime::invalid_invitation: " + text) {}
};

}  // namespace tuq::cmime

#endif
