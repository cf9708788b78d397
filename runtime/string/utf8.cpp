#include "runtime/string/utf8.h"

namespace orv::string::utf8 {

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::int32_t decode(unsigned char const* bytes, std::size_t length, std::size_t& position) {
    if (position >= length) return -1;
    unsigned char lead = bytes[position];
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    if (lead < 0xC0 || lead >= 0xF8) {
        ++position;
        return -1;
    }
    std::size_t form = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t left = length - position;
    std::size_t consumed = form < left ? form : left;
    bool validLead = (lead >= 0xC2 && lead <= 0xDF) || (lead >= 0xE0 && lead <= 0xEF) || (lead >= 0xF0 && lead <= 0xF4);
    std::size_t start = position;
    position += consumed;
    if (!validLead || consumed < form) return -1;

    unsigned char second = bytes[start + 1];
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (second < low || second > high) return -1;
    for (std::size_t i = 2; i < form; ++i)
        if (!continuation(bytes[start + i])) return -1;

    std::uint32_t cp = lead & (form == 2 ? 0x1F : form == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < form; ++i) cp = (cp << 6) | (bytes[start + i] & 0x3F);
    return static_cast<std::int32_t>(cp);
}

void append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char const* advance(char const* begin, char const* end, std::size_t n) {
    if (begin == end || static_cast<std::size_t>(end - begin) <= n) return end;
    if (n == 0) return begin;
    std::size_t seen = 0;
    for (char const* p = begin; p != end; ++p) {
        if (continuation(static_cast<unsigned char>(*p))) continue;
        if (seen == n) return p;
        ++seen;
    }
    return end;
}

}  // namespace orv::string::utf8
