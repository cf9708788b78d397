#include "runtime/json/parser/Array.h"

#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/detail/Parser.h"
#include "runtime/json/parser/exceptions.h"

#include <ostream>

namespace orv::json::parser {

Array::Array() = default;
Array::~Array() = default;

Array::Array(std::string const& text) : Array(text.data(), text.data() + text.size()) {}

Array::Array(char const* begin, char const* end) { detail::Parser(begin, end).bareArray(*this); }

Value const& Array::at(std::size_t index) const {
    if (index >= size()) throw no_such_index(index, path());
    return *m_items.begin[index];
}

std::string Array::path() const { return self() ? self()->path() : std::string(); }

void Array::write(std::string& out) const {
    out.push_back('[');
    for (auto i = m_items.begin; i != m_items.end; ++i) {
        if (i != m_items.begin) out.push_back(',');
        (*i)->write(out);
    }
    out.push_back(']');
}

std::ostream& operator<<(std::ostream& out, Array const& array) {
    std::string text;
    array.write(text);
    return out << text;
}

}  // namespace orv::json::parser
