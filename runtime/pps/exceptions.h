// Errors of the PPS layer.
#ifndef ORV_PPS_EXCEPTIONS_H
#define ORV_PPS_EXCEPTIONS_H

#include <cstring>
#include <stdexcept>
#include <string>

namespace orv::pps {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::pps::exception") {}
};

struct pps_error : virtual exception {
    pps_error() : std::runtime_error("orv::pps::pps_error") {}

protected:
    // For the derived classes, whose constructor builds the text.
    explicit pps_error(int) : std::runtime_error("") {}
};

// Keeps the error number of the failed open.
struct open_error : virtual pps_error {
    open_error(std::string const& path, int code)
        : std::runtime_error("orv::pps::open_error: " + path + ": " + std::strerror(code)),
          pps_error(0),
          m_code(code) {}
    explicit open_error(int code)
        : std::runtime_error("orv::pps::open_error: " + std::string(std::strerror(code))), pps_error(0), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

struct read_error : virtual pps_error {
    explicit read_error(std::string const& message)
        : std::runtime_error("orv::pps::read_error: " + message), pps_error(0) {}
};

struct invalid_path : virtual pps_error {
    invalid_path(std::string const& path, std::string const& reason)
        : std::runtime_error("orv::pps::invalid_path[\"" + path + "\"] " + reason),
          pps_error(0),
          m_path(path),
          m_reason(reason) {}
    std::string const& path() const { return m_path; }
    std::string const& reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

}  // namespace orv::pps

#endif
