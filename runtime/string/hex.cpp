#include "runtime/string/hex.h"

#include <ostream>

namespace orv::string::hex {

namespace {

char const st_lower[] = "0123456789abcdef";
char const st_upper[] = "0123456789ABCDEF";

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

char const* digits(int caseFlag) { return caseFlag == upper ? st_upper : st_lower; }

void append(std::string& out, void const* bytes, std::size_t length, int caseFlag) {
    char const* table = digits(caseFlag);
    auto const* p = static_cast<unsigned char const*>(bytes);
    out.reserve(out.size() + 2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(table[p[i] >> 4]);
        out.push_back(table[p[i] & 0x0F]);
    }
}

std::ostream& write(std::ostream& out, Bytes const& bytes) {
    char const* table = digits(bytes.caseFlag);
    auto const* p = static_cast<unsigned char const*>(bytes.bytes);
    for (std::size_t i = 0; i < bytes.length; ++i) {
        char pair[2] = {table[p[i] >> 4], table[p[i] & 0x0F]};
        out.write(pair, 2);
    }
    return out;
}

bool parseUnit(char const* text, std::uint16_t& result) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        int d = digitValue(text[i]);
        if (d < 0) return false;
        value = (value << 4) | static_cast<unsigned>(d);
    }
    result = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace orv::string::hex
