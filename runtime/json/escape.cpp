#include "runtime/json/escape.h"

namespace orv::json {

namespace {

bool needsEscape(unsigned char b) { return b < 0x20 || b == '"' || b == '\\' || b == 0x7F; }

}  // namespace

void escape(std::string& out, std::string_view text) {
    static char const st_digits[] = "0123456789abcdef";
    char const* p = text.data();
    char const* const end = p + text.size();
    for (;;) {
        // Plain bytes in one piece.
        char const* run = p;
        while (p != end && !needsEscape(static_cast<unsigned char>(*p))) ++p;
        out.append(run, p);
        if (p == end) return;
        auto b = static_cast<unsigned char>(*p++);
        switch (b) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x08: out += "\\b"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0D: out += "\\r"; break;
        case 0x09: out += "\\t"; break;
        default:
            out += "\\u00";
            out.push_back(st_digits[b >> 4]);
            out.push_back(st_digits[b & 0x0F]);
        }
    }
}

void writeString(std::string& out, std::string_view text) {
    out.push_back('"');
    escape(out, text);
    out.push_back('"');
}

void writeNull(std::string& out) { out += "null"; }

}  // namespace orv::json
