#include "wmgroups/utils/convert.h"

#include "wmgroups/utils/Uri.h"

#include <istream>
#include <iterator>

namespace tuq::utils {

namespace {

// Digits only, at most maxDigits of them; false otherwise.
bool parseHex(std::string const& text, unsigned maxDigits, std::uint64_t& out) {
    if (text.empty() || text.size() > maxDigits) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    out = value;
    return true;
}

}  // namespace

std::uint32_t pinToInt(std::string const& pinText) {
    std::uint64_t value = 0;
    return parseHex(pinText, 8, value) ? static_cast<std::uint32_t>(value) : 0;
}

orv::pin::Pin intToPin(std::uint32_t value) { return orv::pin::Pin(toHexText(value, 0)); }

std::uint64_t bytesToUint64(std::vector<std::uint8_t> const& bytes) {
    if (bytes.size() != 8) return 0;
    std::uint64_t value = 0;
    for (std::uint8_t byte : bytes) value = (value << 8) | byte;
    return value;
}

void uint64ToBytes(std::uint64_t value, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::string toHexText(std::uint64_t value) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value);
    return text;
}

std::string toHexText(std::uint32_t value, unsigned width) {
    std::string text = toHexText(static_cast<std::uint64_t>(value));
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::uint64_t hexTextToUint64(std::string const& text, std::uint64_t defaultValue) {
    std::uint64_t value = 0;
    return parseHex(text, 16, value) ? value : defaultValue;
}

std::uint32_t hexTextToUint32(std::string const& text, std::uint32_t defaultValue) {
    std::uint64_t value = 0;
    return parseHex(text, 8, value) ? static_cast<std::uint32_t>(value) : defaultValue;
}

std::vector<std::uint8_t> readAll(std::istream& in) {
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    return bytes;
}

std::string makeGroupUri(std::uint32_t groupId) { return Uri(Uri::group, std::to_string(groupId)).getText(); }

std::string makeGroupPictureUri(std::uint32_t groupId, std::uint64_t pictureId) {
    return Uri(Uri::groupPicture, std::to_string(groupId) + "_" + std::to_string(pictureId)).getText();
}

}  // namespace tuq::utils
