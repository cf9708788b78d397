// Option value type for octal numbers such as file modes ("0600" and "600" are both 384).
#ifndef ORV_MAIN_OCT_H
#define ORV_MAIN_OCT_H

#include <boost/any.hpp>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::main {

template <typename T>
struct oct {
    oct() : m_value() {}
    oct(T value) : m_value(value) {}
    operator T() const { return m_value; }
    T m_value;
};

std::ostream& operator<<(std::ostream& out, oct<unsigned int> const& value);

// program_options parser hook: the whole text must be an octal number.
void validate(boost::any& target, std::vector<std::string> const& values, oct<unsigned int>*, int);

}  // namespace orv::main

#endif
