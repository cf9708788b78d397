// A parsed JSON array.
#ifndef ORV_JSON_PARSER_ARRAY_H
#define ORV_JSON_PARSER_ARRAY_H

#include "runtime/json/parser/detail/Arena.h"
#include "runtime/json/parser/detail/Child.h"
#include "runtime/json/parser/detail/Items.h"

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>

namespace orv::json::parser {

class Array : public detail::Child {
public:
    // Walks the elements as Values.
    class const_iterator {
    public:
        using Base = std::unique_ptr<Value> const*;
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

    const_iterator begin() const { return const_iterator(m_items.begin); }
    const_iterator end() const { return const_iterator(m_items.end); }
    std::size_t size() const { return static_cast<std::size_t>(m_items.end - m_items.begin); }
    bool empty() const { return m_items.begin == m_items.end; }

    // Throws no_such_index.
    Value const& at(std::size_t index) const;
    Value const& operator[](std::size_t index) const { return at(index); }

    std::string path() const;
    void write(std::string& out) const;

private:
    friend class detail::Parser;

    // The tree's memory when this is its top container, else empty; it outlives the items.
    detail::Arena m_arena;
    detail::Items<std::unique_ptr<Value>> m_items;
};

std::ostream& operator<<(std::ostream& out, Array const& array);

}  // namespace orv::json::parser

#endif
