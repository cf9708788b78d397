// A parsed JSON array.
#ifndef ORV_JSON_PARSER_ARRAY_H
#define ORV_JSON_PARSER_ARRAY_H

#include "runtime/json/parser/detail/Child.h"

#include <cstddef>
#include <iterator>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::json::parser {

class Array : public detail::Child {
public:
    // Walks the elements as Values.
    class const_iterator {
    public:
        using Base = std::vector<std::unique_ptr<Value>>::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = Value const*;
        using reference = Value const&;

        explicit const_iterator(Base base) : m_base(base) {}
        Value const& operator*() const { return **m_base; }
        Value const* operator->() const { return m_base->get(); }
        const_iterator& operator++() {
            ++m_base;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_base++); }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_base == b.m_base; }
        friend bool operator!=(const_iterator a, const_iterator b) { return a.m_base != b.m_base; }

    private:
        Base m_base;
    };

    // Text that must start (after whitespace) with "["; the elements get no parent.
    explicit Array(std::string const& text);
    Array(char const* begin, char const* end);
    // An empty one; the parser fills it in.
    Array();
    ~Array();

    const_iterator begin() const { return const_iterator(m_elements.begin()); }
    const_iterator end() const { return const_iterator(m_elements.end()); }
    std::size_t size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }

    // Throws no_such_index.
    Value const& at(std::size_t index) const;
    Value const& operator[](std::size_t index) const { return at(index); }

    std::string path() const;
    void write(std::string& out) const;

private:
    friend class detail::Parser;

    std::vector<std::unique_ptr<Value>> m_elements;
};

std::ostream& operator<<(std::ostream& out, Array const& array);

}  // namespace orv::json::parser

#endif
