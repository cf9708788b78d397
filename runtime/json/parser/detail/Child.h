// Link of a parsed node to the Value whose container holds it; only used to name paths in errors.
#ifndef ORV_JSON_PARSER_DETAIL_CHILD_H
#define ORV_JSON_PARSER_DETAIL_CHILD_H

namespace orv::json::parser {

class Value;

namespace detail {

class Parser;

class Child {
public:
    // Null for a root, and for the items of a bare Object or Array parsed on its own.
    Value const* parent() const { return m_parent; }
    // The Value that holds this node; null when the node was built on its own.
    Value const* self() const { return m_self; }

protected:
    Child() = default;
    Child(Child const&) = delete;
    Child& operator=(Child const&) = delete;
    ~Child() = default;

private:
    friend class Parser;
    friend class parser::Value;
    Value const* m_parent = nullptr;
    Value const* m_self = nullptr;
};

}  // namespace detail
}  // namespace orv::json::parser

#endif
