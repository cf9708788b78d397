#include "runtime/json/parser/Object.h"

#include "runtime/json/escape.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/detail/Parser.h"
#include "runtime/json/parser/exceptions.h"

#include <ostream>

namespace orv::json::parser {

Object::Object() = default;
Object::~Object() = default;

Object::Object(std::string const& text) : Object(text.data(), text.data() + text.size()) {}

Object::Object(char const* begin, char const* end) { detail::Parser(begin, end).bareObject(*this); }

Object::const_iterator Object::find(std::string const& key) const {
    for (const_iterator i = m_items.begin; i != m_items.end; ++i)
        if (i->key == key) return i;
    return m_items.end;
}

Value const& Object::get(std::string const& key) const {
    auto i = find(key);
    if (i == m_items.end) throw no_such_key(key, path());
    return *i->value;
}

std::string Object::path() const { return self() ? self()->path() : std::string(); }

void Object::write(std::string& out) const {
    out.push_back('{');
    bool first = true;
    for (auto const& member : *this) {
        if (!first) out.push_back(',');
        first = false;
        writeString(out, member.key);
        out.push_back(':');
        member.value->write(out);
    }
    out.push_back('}');
}

std::ostream& operator<<(std::ostream& out, Object const& object) {
    std::string text;
    object.write(text);
    return out << text;
}

}  // namespace orv::json::parser
