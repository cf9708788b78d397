#include "runtime/json/parser/Value.h"

#include "runtime/json/escape.h"
#include "runtime/json/parser/detail/Parser.h"
#include "runtime/json/parser/exceptions.h"

#include <ostream>

namespace orv::json::parser {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ORV_JSON_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_JSON_POOL 0
#endif
#endif
#ifndef ORV_JSON_POOL
#define ORV_JSON_POOL 1
#endif

#if ORV_JSON_POOL
// Freed nodes of this thread, up to a cap; the rest goes back to the heap.
struct FreeNode {
    FreeNode* next;
};

struct NodePool {
    static constexpr std::size_t st_cap = 1 << 16;
    FreeNode* head = nullptr;
    std::size_t count = 0;
    ~NodePool();
};

// Set once the pool of the thread is gone: nodes freed later go to the heap.
thread_local bool t_poolGone = false;
thread_local NodePool t_pool;

NodePool::~NodePool() {
    t_poolGone = true;
    while (head) {
        FreeNode* node = head;
        head = node->next;
        ::operator delete(node);
    }
    count = 0;
}
#endif

}  // namespace

void* Value::operator new(std::size_t size) {
#if ORV_JSON_POOL
    if (size == sizeof(Value) && !t_poolGone) {
        NodePool& pool = t_pool;
        if (FreeNode* node = pool.head) {
            pool.head = node->next;
            --pool.count;
            return node;
        }
    }
#endif
    return ::operator new(size);
}

void Value::operator delete(void* node, std::size_t size) {
    if (!node) return;
#if ORV_JSON_POOL
    if (size == sizeof(Value) && !t_poolGone) {
        NodePool& pool = t_pool;
        if (pool.count < NodePool::st_cap) {
            auto* free = static_cast<FreeNode*>(node);
            free->next = pool.head;
            pool.head = free;
            ++pool.count;
            return;
        }
    }
#endif
    ::operator delete(node);
}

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
