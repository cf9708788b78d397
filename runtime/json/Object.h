// Streaming writer of one JSON object: "{" when built, "}" when destroyed (also during unwinding).
#ifndef ORV_JSON_OBJECT_H
#define ORV_JSON_OBJECT_H

#include "runtime/json/detail/Container.h"
#include "runtime/json/escape.h"

#include <string>
#include <string_view>

namespace orv::json {

class Array;

class Object : public detail::Container {
public:
    // A top-level object, or one whose key or separator its caller has already written.
    explicit Object(std::string& output);
    // The value of a member of the parent.
    Object(Object& parent, std::string_view key);
    ~Object();

    // Separator, then the quoted, escaped key and ":".
    void writeKey(std::string_view key);

    Object beginObject(std::string_view key) { return Object(*this, key); }
    Array beginArray(std::string_view key);

    void addString(std::string_view key, std::string_view value) {
        writeMember(*m_output, separator(), key, value.data() ? value.data() : "", value.size());
    }
    void addBool(std::string_view key, bool value) {
        writeKey(key);
        *m_output += value ? true_ : false_;
    }
    void addNull(std::string_view key) {
        writeKey(key);
        *m_output += null;
    }
    // Integers in decimal, floating values as "%.17g"; not for texts.
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    void add(std::string_view key, T value) {
        writeKey(key);
        detail::writeNumber(*m_output, value);
    }
    // The number as a JSON string, read back by the parser's FromString getters.
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    void addQuoted(std::string_view key, T value) {
        writeKey(key);
        detail::writeQuoted(*m_output, value);
    }
    // Omitted entirely when empty.
    template <typename Optional>
    void addOptional(std::string_view key, Optional const& value, bool quoted = false) {
        if (value) addValue(key, *value, quoted);
    }
    // null when empty.
    template <typename Optional>
    void addNullable(std::string_view key, Optional const& value, bool quoted = false) {
        if (value)
            addValue(key, *value, quoted);
        else
            addNull(key);
    }

private:
    void addValue(std::string_view key, std::string const& value, bool) { addString(key, value); }
    template <typename T>
    void addValue(std::string_view key, T const& value, bool quoted) {
        if (quoted)
            addQuoted(key, value);
        else
            add(key, value);
    }
};

}  // namespace orv::json

#include "runtime/json/Array.h"

#endif
