// What a log line says of one element of a client's request array: where it is and its size as
// compact JSON, never what it holds (see RequestSummary).
#ifndef ORV_JSON_ELEMENTSUMMARY_H
#define ORV_JSON_ELEMENTSUMMARY_H

#include <cstddef>
#include <iosfwd>

namespace orv::json {

namespace parser {
class Value;
}

// Holds the element by reference: the size is worked out only when a log line prints it.
class ElementSummary {
public:
    ElementSummary(std::size_t index, parser::Value const& value) : m_index(index), m_value(value) {}

    std::size_t index() const { return m_index; }
    std::size_t size() const;

private:
    std::size_t m_index;
    parser::Value const& m_value;
};

// element=I size=N
std::ostream& operator<<(std::ostream& out, ElementSummary const& summary);

}  // namespace orv::json

#endif
