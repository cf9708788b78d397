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
    // With the SQLite result code behind the failure, so callers can tell a busy file from a broken one.
    db_error(std::string const& message, int resultCode)
        : std::runtime_error("orv::db::db_error: " + message), m_resultCode(resultCode) {}
    // The SQLite result code, 0 when the failure did not come from SQLite.
    int resultCode() const { return m_resultCode; }

private:
    int m_resultCode = 0;
};

struct db_value_error : virtual db_error {
    explicit db_value_error(std::string const& message) : std::runtime_error("orv::db::db_value_error: " + message) {}
};

struct db_null_error : virtual db_error {
    explicit db_null_error(std::string const& message) : std::runtime_error("orv::db::db_null_error: " + message) {}
};

struct db_name_error : virtual db_error {
    explicit db_name_error(std::string const& message) : std::runtime_error("orv::db::db_name_error: " + message) {}
};

}  // namespace orv::db

#endif
