// A parsed JSON object: members in input order, duplicates kept, lookup finds the first.
#ifndef ORV_JSON_PARSER_OBJECT_H
#define ORV_JSON_PARSER_OBJECT_H

#include "runtime/json/parser/detail/Arena.h"
#include "runtime/json/parser/detail/Child.h"
#include "runtime/json/parser/detail/Items.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace orv::json::parser {

class Object : public detail::Child {
public:
    struct Member {
        std::string key;
        std::unique_ptr<Value> value;
    };
    using const_iterator = Member const*;

    // Text that must start (after whitespace) with "{"; the members get no parent.
    explicit Object(std::string const& text);
    Object(char const* begin, char const* end);
    // An empty one; the parser fills it in.
    Object();
    ~Object();

    const_iterator begin() const { return m_items.begin; }
    const_iterator end() const { return m_items.end; }
    std::size_t size() const { return static_cast<std::size_t>(m_items.end - m_items.begin); }
    bool empty() const { return m_items.begin == m_items.end; }

    // The first member with the key, or end().
    const_iterator find(std::string const& key) const;
    // Throws no_such_key.
    Value const& get(std::string const& key) const;

    std::string path() const;
    void write(std::string& out) const;

private:
    friend class detail::Parser;

    // The tree's memory when this is its top container, else empty; it outlives the items.
    detail::Arena m_arena;
    detail::Items<Member> m_items;
};

std::ostream& operator<<(std::ostream& out, Object const& object);

}  // namespace orv::json::parser

#endif
