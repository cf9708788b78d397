#include "runtime/json/parser/detail/Parser.h"

#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/string/hex.h"
#include "runtime/string/utf8.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace orv::json::parser::detail {

namespace {

// Whitespace, a structural character, a quote or a NUL byte.
struct TokenEnds {
    bool table[256] = {};
    constexpr TokenEnds() {
        for (char const* c = " \t\n\v\f\r{}[],:\""; *c; ++c) table[static_cast<unsigned char>(*c)] = true;
        table[0] = true;
    }
};
constexpr TokenEnds st_tokenEnds;

bool endsToken(char c) { return st_tokenEnds.table[static_cast<unsigned char>(c)]; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first '"' or '\\' in [p, end), or end; eight bytes per step where it can.
char const* findQuoteOrBackslash(char const* p, char const* end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        std::uint64_t const quote = word ^ (ones * '"');
        std::uint64_t const backslash = word ^ (ones * '\\');
        // A byte's high bit is set where it was zero; only bits above a true hit can be false ones.
        std::uint64_t const hits = (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs;
        if (hits) return p + (__builtin_ctzll(hits) >> 3);
        p += 8;
    }
#endif
    while (p != end && *p != '"' && *p != '\\') ++p;
    return p;
}

}  // namespace

Parser::Parser(char const* begin, char const* end) : m_current(begin), m_end(end), m_start(begin) {
    m_arena.reserveFor(static_cast<std::size_t>(end - begin));
}

Parser::~Parser() = default;

bool Parser::isNumber(char const* p, char const* end) {
    if (p != end && *p == '-') ++p;
    if (p == end) return false;
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        while (p != end && isDigit(*p)) ++p;
    } else {
        return false;
    }
    if (p != end && *p == '.') {
        ++p;
        if (p == end || !isDigit(*p)) return false;
        while (p != end && isDigit(*p)) ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !isDigit(*p)) return false;
        while (p != end && isDigit(*p)) ++p;
    }
    return p == end;
}

void Parser::prv_fail(std::string const& message) const {
    std::string_view input(m_start, static_cast<std::size_t>(m_end - m_start));
    throw invalid_json(message, input, static_cast<std::size_t>(m_current - m_start));
}

void Parser::prv_expect(char c) {
    if (prv_peek() != c) prv_fail(std::string("expected '") + c + "'");
    ++m_current;
}

void Parser::prv_finish() {
    prv_skipWhitespace();
    if (m_current != m_end) prv_fail("trailing non-whitespace");
}

void Parser::document(Value& value) {
    prv_skipWhitespace();
    prv_value(value, nullptr, 0);
    if (value.isObject()) std::get<Object>(value.m_node).m_arena = std::move(m_arena);
    if (value.isArray()) std::get<Array>(value.m_node).m_arena = std::move(m_arena);
    prv_finish();
}

void Parser::bareObject(Object& object) {
    prv_skipWhitespace();
    prv_object(object, nullptr, 0);
    object.m_arena = std::move(m_arena);
    prv_finish();
}

void Parser::bareArray(Array& array) {
    prv_skipWhitespace();
    prv_array(array, nullptr, 0);
    array.m_arena = std::move(m_arena);
    prv_finish();
}

void Parser::bareScalar(Scalar& scalar) {
    prv_skipWhitespace();
    prv_peek();
    prv_scalar(scalar);
    prv_finish();
}

void Parser::prv_value(Value& value, Value const* parent, std::size_t depth) {
    char c = prv_peek();
    if (c == '[') {
        Array& array = value.m_node.emplace<Array>();
        array.m_parent = parent;
        array.m_self = &value;
        prv_array(array, &value, depth);
    } else if (c == '{') {
        Object& object = value.m_node.emplace<Object>();
        object.m_parent = parent;
        object.m_self = &value;
        prv_object(object, &value, depth);
    } else {
        Scalar& scalar = value.m_node.emplace<Scalar>();
        scalar.m_parent = parent;
        scalar.m_self = &value;
        prv_scalar(scalar);
    }
}

void Parser::prv_array(Array& array, Value const* holder, std::size_t depth) {
    if (prv_peek() == '[' && depth >= st_maxDepth)
        prv_fail("nesting deeper than " + std::to_string(st_maxDepth) + " levels");
    prv_expect('[');
    prv_skipWhitespace();
    if (prv_peek() == ']') {
        ++m_current;
        return;
    }
    std::size_t const base = m_elements.size();
    for (;;) {
        // Kept before it is parsed, so that a failure inside frees it with the parser.
        m_elements.emplace_back(new (m_arena) Value(Value::Empty{}));
        prv_value(*m_elements.back(), holder, depth + 1);
        prv_skipWhitespace();
        char c = prv_peek();
        if (c == ']') {
            ++m_current;
            prv_take(m_elements, base, array.m_items);
            return;
        }
        if (c != ',') prv_fail("array expected ',' or ']'");
        ++m_current;
        prv_skipWhitespace();
    }
}

void Parser::prv_object(Object& object, Value const* holder, std::size_t depth) {
    if (prv_peek() == '{' && depth >= st_maxDepth)
        prv_fail("nesting deeper than " + std::to_string(st_maxDepth) + " levels");
    prv_expect('{');
    prv_skipWhitespace();
    if (prv_peek() == '}') {
        ++m_current;
        return;
    }
    std::size_t const base = m_members.size();
    for (;;) {
        if (prv_peek() != '"') prv_fail("object expected '\"'");
        ++m_current;
        Object::Member member;
        prv_string(member.key);
        prv_peek();
        ++m_current;
        prv_skipWhitespace();
        prv_expect(':');
        prv_skipWhitespace();
        // The value's own members go on the stack while it is parsed: the member joins after.
        member.value.reset(new (m_arena) Value(Value::Empty{}));
        prv_value(*member.value, holder, depth + 1);
        m_members.push_back(std::move(member));
        prv_skipWhitespace();
        char c = prv_peek();
        if (c == '}') {
            ++m_current;
            prv_take(m_members, base, object.m_items);
            return;
        }
        if (c != ',') prv_fail("object expected ',' or '}'");
        ++m_current;
        prv_skipWhitespace();
    }
}

template <class Item>
void Parser::prv_take(std::vector<Item>& stack, std::size_t base, Items<Item>& items) {
    static_assert(std::is_nothrow_move_constructible_v<Item>, "items move without failing");
    std::size_t const count = stack.size() - base;
    Item* const first = static_cast<Item*>(m_arena.allocate(count * sizeof(Item), alignof(Item)));
    items.begin = items.end = first;
    for (auto i = stack.begin() + static_cast<std::ptrdiff_t>(base); i != stack.end(); ++i, ++items.end)
        new (items.end) Item(std::move(*i));
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
}

void Parser::prv_scalar(Scalar& scalar) {
    if (*m_current == '"') {
        ++m_current;
        prv_string(scalar.m_text);
        prv_peek();
        ++m_current;
        scalar.m_type = Scalar::String;
        return;
    }
    char const* begin = m_current;
    while (m_current != m_end && !endsToken(*m_current)) ++m_current;
    std::string token(begin, m_current);
    bool ok;
    Scalar::Type type;
    switch (token.empty() ? '\0' : token[0]) {
    case 't':
        ok = token == "true";
        type = Scalar::Boolean;
        break;
    case 'f':
        ok = token == "false";
        type = Scalar::Boolean;
        break;
    case 'n':
        ok = token == "null";
        type = Scalar::Null;
        break;
    default:
        ok = isNumber(token.data(), token.data() + token.size());
        type = Scalar::Number;
        break;
    }
    if (!ok) prv_fail("illegal scalar value \"" + token + "\"");
    scalar.m_text = std::move(token);
    scalar.m_type = type;
}

void Parser::prv_string(std::string& out) {
    for (;;) {
        char const* run = m_current;
        m_current = findQuoteOrBackslash(m_current, m_end);
        out.append(run, m_current);
        if (m_current == m_end || *m_current == '"') return;
        ++m_current;  // the backslash
        if (m_current == m_end) {
            out.push_back('\\');
            return;
        }
        char c = *m_current++;
        switch (c) {
        case 'b': out.push_back('\x08'); break;
        case 'f': out.push_back('\x0C'); break;
        case 'n': out.push_back('\x0A'); break;
        case 'r': out.push_back('\x0D'); break;
        case 't': out.push_back('\x09'); break;
        case 'u': {
            std::uint16_t unit = 0;
            if (m_end - m_current < 4 || !string::hex::parseUnit(m_current, unit)) {
                out.push_back('u');
                break;
            }
            m_current += 4;
            std::uint32_t cp = unit;
            std::uint16_t low = 0;
            if (unit >= 0xD800 && unit <= 0xDBFF && m_end - m_current >= 6 && m_current[0] == '\\' &&
                m_current[1] == 'u' && string::hex::parseUnit(m_current + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
                cp = ((unit - 0xD800u) << 10) + (low - 0xDC00u) + 0x10000u;
                m_current += 6;
            }
            string::utf8::append(out, cp);
            break;
        }
        default: out.push_back(c); break;
        }
    }
}

}  // namespace orv::json::parser::detail
