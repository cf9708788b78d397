// Writing, reading back and printing the protocol classes, for the catalogue tests.
#ifndef ORV_PROTOCOL_TESTS_READWRITE_H
#define ORV_PROTOCOL_TESTS_READWRITE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "bytes.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/exceptions.h"

namespace pav::testing {

// T::st_className where T has one, otherwise empty: names the class in a failed expectation.
template <class T>
auto classNameOf(int) -> decltype(std::string(T::st_className)) {
    return T::st_className;
}
template <class T>
std::string classNameOf(long) {
    return {};
}

inline std::string written(orv::orv_im::Tle const& object) {
    std::string out;
    object.serialize(out);
    return hex(out);
}

inline std::string printed(orv::orv_im::Tle const& object) {
    std::ostringstream out;
    out << object;
    return out.str();
}

// Reads the whole input as a T; the position must end at the input's end.
template <class T>
std::unique_ptr<T> readAll(std::string const& input) {
    char const* position = input.data();
    auto object = std::make_unique<T>(position, input.data() + input.size());
    EXPECT_EQ(input.data() + input.size(), position) << classNameOf<T>(0);
    return object;
}

// The what() text of reading the input as a T, or "no error"; a failed read leaves the position.
template <class T>
std::string readError(std::string const& input) {
    char const* position = input.data();
    try {
        T object(position, input.data() + input.size());
    } catch (orv::orv_im::invalid_message const& e) {
        EXPECT_EQ(input.data(), position) << classNameOf<T>(0) << ": position moved on failure";
        return e.what();
    }
    return "no error";
}

// A reader under test, as a row of a table: the input's error text.
using ReadErrorOf = std::function<std::string(std::string const&)>;
template <class T>
ReadErrorOf readerOf() {
    return [](std::string const& input) { return readError<T>(input); };
}

inline std::string constructError(std::function<void()> const& construct) {
    try {
        construct();
    } catch (orv::orv_im::invalid_message const& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace pav::testing

#endif
