// Errors of the SQLite layer.
#ifndef ORV_DB_EXCEPTIONS_H
#define ORV_DB_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::db {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::db::exception") {}
};

struct db_error : virtual exception {
    db_error() : std::runtime_error("orv::db::db_error") {}
    explicit db_error(std::string const& message) : std::runtime_error("orv::db::db_error: " + message) {}
};

struct db_value_error : virtual db_error {
    explicit db_value_error(std::string const& message)
        : std::runtime_error("orv::db::db_value_error: " + message) {}
};

struct db_null_error : virtual db_error {
    explicit db_null_error(std::string const& message)
        : std::runtime_error("orv::db::db_null_error: " + message) {}
};

struct db_name_error : virtual db_error {
    explicit db_name_error(std::string const& message)
        : std::runtime_error("orv::db::db_name_error: " + message) {}
};

}  // namespace orv::db

#endif
