#include "runtime/json/escape.h"

namespace orv::json {

void escape(std::string& out, std::string_view text) {
    static char const st_digits[] = "0123456789abcdef";
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x08: out += "\\b"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0D: out += "\\r"; break;
        case 0x09: out += "\\t"; break;
        default:
            if (b < 0x20 || b == 0x7F) {
                out += "\\u00";
                out.push_back(st_digits[b >> 4]);
                out.push_back(st_digits[b & 0x0F]);
            } else {
                out.push_back(c);
            }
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
