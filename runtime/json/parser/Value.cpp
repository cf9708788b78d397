#include "runtime/json/parser/Value.h"

#include "runtime/json/escape.h"
#include "runtime/json/parser/detail/Parser.h"
#include "runtime/json/parser/exceptions.h"

#include <cstdint>
#include <ostream>

namespace orv::json::parser {

namespace {

// Each node starts with a word telling where it came from, so that delete knows what to do.
enum Origin : std::uintptr_t { Heap = 0, InArena = 1 };
constexpr std::size_t st_header = sizeof(std::uintptr_t);

void* stamp(void* memory, Origin origin) {
    *static_cast<std::uintptr_t*>(memory) = origin;
    return static_cast<char*>(memory) + st_header;
}

}  // namespace

void* Value::operator new(std::size_t size) { return stamp(::operator new(st_header + size), Heap); }

void* Value::operator new(std::size_t size, detail::Arena& arena) {
    static_assert(alignof(Value) <= st_header, "nodes follow their header");
    return stamp(arena.allocate(st_header + size, alignof(Value)), InArena);
}

void Value::operator delete(void* node, std::size_t) {
    if (!node) return;
    void* memory = static_cast<char*>(node) - st_header;
    if (*static_cast<std::uintptr_t*>(memory) == Heap) ::operator delete(memory);
}

void Value::operator delete(void*, detail::Arena&) {}

Value::Value(std::string const& text) : Value(text.data(), text.data() + text.size()) {}

Value::Value(char const* begin, char const* end) { detail::Parser(begin, end).document(*this); }

Object const& Value::asObject() const {
    if (!isObject()) throw wrong_type("not an object", path());
    return std::get<Object>(m_node);
}

Array const& Value::asArray() const {
    if (!isArray()) throw wrong_type("not an array", path());
    return std::get<Array>(m_node);
}

Scalar const& Value::asScalar() const {
    if (!isScalar()) throw wrong_type("not a scalar", path());
    return std::get<Scalar>(m_node);
}

std::string const& Value::asString() const {
    Scalar const& scalar = asScalar();
    if (scalar.type() != Scalar::String) scalar.throwTypeMismatch();
    return scalar.text();
}

Value const* Value::parent() const {
    return std::visit([](auto const& node) { return node.parent(); }, m_node);
}

std::string Value::path() const {
    std::string path;
    Value const* child = this;
    for (Value const* up = child->parent(); up; child = up, up = up->parent()) {
        std::string segment;
        if (up->isObject()) {
            Object const& object = std::get<Object>(up->m_node);
            auto i = object.begin();
            while (i != object.end() && i->value.get() != child) ++i;
            if (i == object.end()) return "<impossible parent key>" + path;
            segment = "[\"";
            escape(segment, i->key);
            segment += "\"]";
        } else if (up->isArray()) {
            Array const& array = std::get<Array>(up->m_node);
            std::size_t index = 0;
            auto i = array.begin();
            while (i != array.end() && &*i != child) ++i, ++index;
            if (i == array.end()) return "<impossible parent index>" + path;
            segment = "[" + std::to_string(index) + "]";
        } else {
            return "<impossible parent type>" + path;
        }
        path = segment + path;
    }
    return path;
}

void Value::write(std::string& out) const {
    std::visit([&out](auto const& node) { node.write(out); }, m_node);
}

std::ostream& operator<<(std::ostream& out, Value const& value) {
    std::string text;
    value.write(text);
    return out << text;
}

}  // namespace orv::json::parser
