// Errors of the groups service: one chain under tuq_error; what() is the bare text given.
#ifndef TUQ_UTILS_EXCEPTIONS_H
#define TUQ_UTILS_EXCEPTIONS_H

#include "runtime/db/exceptions.h"

#include <stdexcept>
#include <string>

namespace tuq::utils {

struct tuq_error : std::runtime_error {
    explicit tuq_error(std::string const& message) : std::runtime_error(message) {}
};

struct io_error : tuq_error {
    explicit io_error(std::string const& message) : tuq_error(message) {}
};

// Read past the end, or a position beyond it.
struct eof_error : io_error {
    explicit eof_error(std::string const& message) : io_error(message) {}
};

// A malformed encoding.
struct serialization_error : io_error {
    explicit serialization_error(std::string const& message) : io_error(message) {}
};

struct invalid_uri : tuq_error {
    invalid_uri(std::string const& text, std::string const& reason)
        : tuq_error("tuq::utils::invalid_uri: '" + text + "': " + reason) {}
};

// A group cannot be created or changed as asked.
struct group_error : tuq_error {
    explicit group_error(std::string const& message) : tuq_error(message) {}
};

// Sending on the proxy link before the core's Hello came back.
struct qmtproxy_error : tuq_error {
    explicit qmtproxy_error(std::string const& message) : tuq_error(message) {}
};

// An operation of a component that is not started yet.
struct invalid_operation : tuq_error {
    explicit invalid_operation(std::string const& message) : tuq_error(message) {}
};

// A group-table record that does not convert to its record class. A database error too, so that
// the handlers of database errors catch it; what() is the bare text.
struct data_error : virtual orv::db::db_error {
    explicit data_error(std::string const& message) : std::runtime_error(message) {}
};

// Ends the service's start-up.
struct fatal_startup_error : tuq_error {
    explicit fatal_startup_error(std::string const& message) : tuq_error(message) {}
};

}  // namespace tuq::utils

#endif
