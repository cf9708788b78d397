#include "platform/pps/detail/JsonTree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zel::pps::detail {

namespace {

class Reader {
public:
    Reader(std::string const& text, std::vector<Node>& nodes)
        : m_p(text.data()), m_end(text.data() + text.size()), m_nodes(nodes) {}

    bool document(int parent, std::string const& name, bool named) {
        if (!value(parent, name, named, 0)) return false;
        space();
        return m_p == m_end;
    }

private:
    void space() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
    }
    bool literal(char const* word) {
        std::size_t n = std::strlen(word);
        if (std::size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) return false;
        m_p += n;
        return true;
    }
    int add(int parent, std::string const& name, bool named, pps_node_type_t type) {
        Node node;
        node.type = type;
        node.name = name;
        node.named = named;
        node.parent = parent;
        m_nodes.push_back(std::move(node));
        int index = int(m_nodes.size()) - 1;
        if (parent >= 0) m_nodes[parent].children.push_back(index);
        return index;
    }
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    bool hex4(unsigned& out) {
        if (m_end - m_p < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *m_p++;
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool string(std::string& out) {
        if (m_p == m_end || *m_p != '"') return false;
        ++m_p;
        while (m_p < m_end && *m_p != '"') {
            unsigned char c = static_cast<unsigned char>(*m_p++);
            if (c < 0x20) return false;
            if (c != '\\') {
                out += char(c);
                continue;
            }
            if (m_p == m_end) return false;
            char e = *m_p++;
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code;
                if (!hex4(code)) return false;
                if (code >= 0xD800 && code < 0xDC00) {
                    unsigned low;
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    return false;
                }
                appendUtf8(out, code);
                break;
            }
            default: return false;
            }
        }
        if (m_p == m_end) return false;
        ++m_p;
        return true;
    }
    bool number(std::string& out) {
        char const* start = m_p;
        if (m_p < m_end && *m_p == '-') ++m_p;
        auto digits = [&] {
            char const* from = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
            return m_p > from;
        };
        if (m_p < m_end && *m_p == '0')
            ++m_p;
        else if (!digits())
            return false;
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (!digits()) return false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (!digits()) return false;
        }
        out.assign(start, m_p);
        return true;
    }
    bool value(int parent, std::string const& name, bool named, int depth) {
        if (depth > maxDepth) return false;
        space();
        if (m_p == m_end) return false;
        char c = *m_p;
        if (c == '{' || c == '[') {
            bool object = c == '{';
            int self = add(parent, name, named, object ? PPS_TYPE_OBJECT : PPS_TYPE_ARRAY);
            ++m_p;
            space();
            if (m_p < m_end && *m_p == (object ? '}' : ']')) {
                ++m_p;
                return true;
            }
            for (;;) {
                std::string key;
                if (object) {
                    space();
                    if (!string(key)) return false;
                    space();
                    if (m_p == m_end || *m_p++ != ':') return false;
                }
                if (!value(self, key, object, depth + 1)) return false;
                space();
                if (m_p == m_end) return false;
                char next = *m_p++;
                if (next == ',') continue;
                return next == (object ? '}' : ']');
            }
        }
        if (c == '"') {
            int self = add(parent, name, named, PPS_TYPE_STRING);
            std::string text;
            if (!string(text)) return false;
            m_nodes[self].text = std::move(text);
            return true;
        }
        if (literal("true") || literal("false")) {
            add(parent, name, named, PPS_TYPE_BOOL);
            m_nodes.back().boolean = c == 't';
            return true;
        }
        if (literal("null")) {
            add(parent, name, named, PPS_TYPE_NULL);
            return true;
        }
        std::string text;
        if (!number(text)) return false;
        add(parent, name, named, PPS_TYPE_NUMBER);
        m_nodes.back().text = std::move(text);
        return true;
    }

    char const* m_p;
    char const* m_end;
    std::vector<Node>& m_nodes;
};

}  // namespace

bool parseJson(std::string const& text, std::vector<Node>& nodes, int parent, std::string const& name, bool named) {
    std::size_t const before = nodes.size();
    std::size_t const siblings = parent >= 0 ? nodes[parent].children.size() : 0;
    if (Reader(text, nodes).document(parent, name, named)) return true;
    nodes.resize(before);
    if (parent >= 0) nodes[parent].children.resize(siblings);
    return false;
}

bool isJson(std::string const& text) {
    std::vector<Node> nodes;
    return parseJson(text, nodes, -1, "", false);
}

void writeJsonString(std::string& out, char const* text) {
    out += '"';
    for (char const* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

}  // namespace zel::pps::detail
