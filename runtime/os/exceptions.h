// Errors of the operating-system wrappers.
#ifndef ORV_OS_EXCEPTIONS_H
#define ORV_OS_EXCEPTIONS_H

#include <cstring>
#include <stdexcept>
#include <string>

namespace orv::os {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::os::exception") {}
};

// Carries the errno value of the failed call.
struct system_error : virtual exception {
    explicit system_error(int code)
        : std::runtime_error("orv::os::system_error: " + std::string(std::strerror(code))), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

struct no_such_name : virtual exception {
    explicit no_such_name(std::string const& name)
        : std::runtime_error("orv::os::no_such_name[" + name + "]"), m_name(name) {}
    std::string const& name() const { return m_name; }

protected:
    // For the derived classes, whose constructor builds the text.
    no_such_name(std::string const& name, int) : std::runtime_error(""), m_name(name) {}

private:
    std::string m_name;
};

struct no_such_user : virtual no_such_name {
    explicit no_such_user(std::string const& name)
        : std::runtime_error("orv::os::no_such_user[" + name + "]"), no_such_name(name, 0) {}
};

struct no_such_group : virtual no_such_name {
    explicit no_such_group(std::string const& name)
        : std::runtime_error("orv::os::no_such_group[" + name + "]"), no_such_name(name, 0) {}
};

}  // namespace orv::os

#endif
