// Errors of the program frame.
#ifndef ORV_MAIN_EXCEPTIONS_H
#define ORV_MAIN_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace orv::main {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::main::exception") {}
};

// A required configuration key has no value.
struct not_found : virtual exception {
    explicit not_found(std::string const& key) : std::runtime_error("orv::main::not_found: " + key), m_key(key) {}
    std::string const& key() const { return m_key; }

private:
    std::string m_key;
};

}  // namespace orv::main

#endif
