// Base of the streaming JSON writers: where the text goes and whether a separator is due.
#ifndef ORV_JSON_DETAIL_CONTAINER_H
#define ORV_JSON_DETAIL_CONTAINER_H

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

namespace orv::json::detail {

class Container {
public:
    Container(Container const&) = delete;
    Container& operator=(Container const&) = delete;

    std::string& output() const { return *m_output; }

    static std::string const true_;
    static std::string const false_;
    static std::string const null;

protected:
    explicit Container(std::string& output) : m_output(&output), m_first(false) {}
    ~Container() = default;

    // The separator due before the next member or element: none ('\0') before the first, ","
    // before every later one.
    char separator() {
        char const due = m_first ? ',' : '\0';
        m_first = true;
        return due;
    }

    // Nothing before the first member or element, "," before every later one.
    void separate() {
        if (!m_first) {
            m_first = true;
            return;
        }
        m_output->push_back(',');
    }

    std::string* m_output;
    bool m_first;
};

// The text of a value: integers in decimal, floating values as "%.17g", non-finite ones as null.
template <typename T>
void writeNumber(std::string& out, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? Container::true_ : Container::false_;
    } else if constexpr (std::is_integral_v<T>) {
        char text[24];
        auto const end = std::to_chars(text, text + sizeof text, value).ptr;
        out.append(text, static_cast<std::size_t>(end - text));
    } else {
        static_assert(std::is_floating_point_v<T>, "a number");
        if (!std::isfinite(value)) {
            out += Container::null;
            return;
        }
        char text[64];
        int length = std::snprintf(text, sizeof text, "%.*g", 17, static_cast<double>(value));
        if (length <= 0 || length >= static_cast<int>(sizeof text))
            out += Container::null;
        else
            out.append(text, static_cast<std::size_t>(length));
    }
}

// The same number as a JSON string (64-bit identifiers travel this way).
template <typename T>
void writeQuoted(std::string& out, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            out += Container::null;
            return;
        }
    }
    out.push_back('"');
    writeNumber(out, value);
    out.push_back('"');
}

}  // namespace orv::json::detail

#endif
