// Errors of the data store's records.
#ifndef PAV_DATA_EXCEPTIONS_H
#define PAV_DATA_EXCEPTIONS_H

#include "runtime/db/exceptions.h"

#include <stdexcept>
#include <string>

namespace pav::data {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::data::exception") {}
};

// A failed lookup; also a db_error so that handlers of database failures see it.
struct not_found : virtual exception, virtual orv::db::db_error {
    explicit not_found(std::string const& message) : std::runtime_error("pav::data::not_found: " + message) {}
};

struct invalid_uri : virtual exception {
    invalid_uri(std::string const& uri, std::string const& reason)
        : std::runtime_error("pav::data::invalid_uri: '" + uri + "': " + reason) {}
};

struct invalid_sequence : virtual exception {
    explicit invalid_sequence(std::string const& value)
        : std::runtime_error("pav::data::invalid_sequence: \"" + value + "\"") {}
};

struct invalid_external_id : virtual exception {
    explicit invalid_external_id(std::string const& id)
        : std::runtime_error("pav::data::invalid_external_id: \"" + id + "\"") {}
};

struct invalid_remote_channel : virtual exception {
    explicit invalid_remote_channel(std::string const& channelId)
        : std::runtime_error("pav::data::invalid_remote_channel: \"" + channelId + "\"") {}
};

}  // namespace pav::data

#endif
