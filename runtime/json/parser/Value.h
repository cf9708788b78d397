// One node of a parsed JSON tree: a Scalar, an Object or an Array, with checked navigation.
#ifndef ORV_JSON_PARSER_VALUE_H
#define ORV_JSON_PARSER_VALUE_H

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <variant>

namespace orv::json::parser {

class Value {
public:
    enum Kind { ScalarKind = 0, ObjectKind = 1, ArrayKind = 2 };

    // A whole document: an object, an array or a scalar, whitespace around it allowed.
    explicit Value(std::string const& text);
    Value(char const* begin, char const* end);
    static Value parse(std::string const& text) { return Value(text); }
    static Value parse(char const* begin, char const* end) { return Value(begin, end); }

    Value(Value const&) = delete;
    Value& operator=(Value const&) = delete;

    // Nodes inside a tree live in its arena and are not freed one by one; a root made with new
    // comes from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size);

    Kind kind() const { return static_cast<Kind>(m_node.index()); }
    bool isObject() const { return kind() == ObjectKind; }
    bool isArray() const { return kind() == ArrayKind; }
    bool isScalar() const { return kind() == ScalarKind; }
    bool isNull() const { return isScalar() && std::get<Scalar>(m_node).type() == Scalar::Null; }

    // wrong_type "not an object" / "not an array" / "not a scalar".
    Object const& asObject() const;
    Array const& asArray() const;
    Scalar const& asScalar() const;
    std::string const& asString() const;

    Value const* parent() const;
    // One bracketed segment per step from the root; empty for a root.
    std::string path() const;
    void write(std::string& out) const;

private:
    friend class detail::Parser;
    struct Empty {};
    explicit Value(Empty) {}
    static void* operator new(std::size_t size, detail::Arena& arena);
    static void operator delete(void* node, detail::Arena& arena);
    detail::Child& prv_child();

    std::variant<Scalar, Object, Array> m_node;
};

std::ostream& operator<<(std::ostream& out, Value const& value);

}  // namespace orv::json::parser

#endif
