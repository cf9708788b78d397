#include "wmgroups/utils/utf8.h"

namespace tuq::utils::utf8 {

bool readCodePoint(std::string const& text, std::size_t& position, std::uint32_t& codePoint) {
    if (position >= text.size()) return false;
    unsigned char const lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    }
    unsigned count;
    std::uint32_t value;
    // The allowed range of the second byte narrows overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (position >= text.size()) return false;
        unsigned char const byte = static_cast<unsigned char>(text[position]);
        if (byte < (i == 0 ? low : 0x80) || byte > (i == 0 ? high : 0xBF)) return false;
        ++position;
        value = (value << 6) | (byte & 0x3F);
    }
    codePoint = value;
    return true;
}

void appendCodePoint(std::string& text, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace tuq::utils::utf8
