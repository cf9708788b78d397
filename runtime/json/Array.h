// Streaming writer of one JSON array: "[" when built, "]" when destroyed (also during unwinding).
#ifndef ORV_JSON_ARRAY_H
#define ORV_JSON_ARRAY_H

#include "runtime/json/Object.h"

namespace orv::json {

class Array : public detail::Container {
public:
    explicit Array(std::string& output);
    // The value of a member of the parent.
    Array(Object& parent, std::string_view key);
    ~Array();

    // Writers for the next element.
    Object beginObject();
    Array beginArray();

    void addString(std::string_view value) {
        separate();
        writeString(*m_output, value);
    }
    void add(std::string_view value) { addString(value); }
    void add(std::string const& value) { addString(value); }
    void add(char const* value) { addString(value); }
    void addBool(bool value) {
        separate();
        *m_output += value ? true_ : false_;
    }
    void addNull() {
        separate();
        *m_output += null;
    }
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    void add(T value) {
        separate();
        detail::writeNumber(*m_output, value);
    }
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    void addQuoted(T value) {
        separate();
        detail::writeQuoted(*m_output, value);
    }
};

}  // namespace orv::json

#endif
