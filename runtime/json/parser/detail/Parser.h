// The JSON grammar: a cursor over the text that fills parsed nodes in place.
#ifndef ORV_JSON_PARSER_DETAIL_PARSER_H
#define ORV_JSON_PARSER_DETAIL_PARSER_H

#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/detail/Arena.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orv::json::parser {

class Value;
class Object;
class Array;
class Scalar;

namespace detail {

inline bool isWhitespace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

class Parser {
public:
    // Deeper nesting is refused so that hostile input cannot exhaust the stack.
    static constexpr std::size_t st_maxDepth = 512;

    Parser(char const* begin, char const* end);
    ~Parser();
    Parser(Parser const&) = delete;
    Parser& operator=(Parser const&) = delete;

    // Each parses the whole text; only whitespace may follow the item.
    void document(Value& value);
    void bareObject(Object& object);
    void bareArray(Array& array);
    void bareScalar(Scalar& scalar);

    // Reads a number token's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([Ee][+-]?[0-9]+)?
    static bool isNumber(char const* begin, char const* end);

private:
    [[noreturn]] void prv_fail(std::string const& message) const;
    // Inline, as every token passes here: defined in the class, so that no build (position-
    // independent ones included) leaves them as calls.
    char prv_peek() const {
        if (m_current == m_end) prv_fail("premature end of input");
        return *m_current;
    }
    void prv_skipWhitespace() {
        while (m_current != m_end && isWhitespace(*m_current)) ++m_current;
    }
    void prv_expect(char c);
    void prv_finish();

    void prv_value(Value& value, Value const* parent, std::size_t depth);
    void prv_array(Array& array, Value const* holder, std::size_t depth);
    void prv_object(Object& object, Value const* holder, std::size_t depth);
    void prv_scalar(Scalar& scalar);
    void prv_string(std::string& out);
    // Moves the items parsed since base from the stack into the arena.
    template <class Item>
    void prv_take(std::vector<Item>& stack, std::size_t base, Items<Item>& items);

    char const* m_current;
    char const* m_end;
    char const* m_start;
    // Memory of the tree; it goes to the top container once that is complete. Declared before
    // the stacks, so that the nodes they hold after a failure go first.
    Arena m_arena;
    // Members and elements of the containers being read, innermost last: each container gets
    // its items in one allocation of the right size once it is complete.
    std::vector<Object::Member> m_members;
    std::vector<std::unique_ptr<Value>> m_elements;
};

}  // namespace detail
}  // namespace orv::json::parser

#endif
