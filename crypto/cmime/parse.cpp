#include "crypto/cmime/body.h"

#include "crypto/cmime/exceptions.h"
#include "crypto/cmime/format.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"
#include "protocol/bits/varLength.h"
#include "runtime/string/base64.h"
#include "runtime/string/hex.h"
#include "runtime/string/utf16.h"

#include <boost/regex.hpp>

#include <algorithm>

namespace pav::cmime {

namespace {

char const st_unrecognized[] = "Unrecognized PAV/TUQ ORV-multibyte-encoded/plaintext message body";

// What follows the separator: "tuq" (a groups payload) or the base64 length, ":", the base64 text,
// then the closing bytes. Anchored at both ends, so text before the separator is never read as a
// section.
boost::regex const st_section("\\A(?:(tuq)|([0-9]{1,10})):([A-Za-z0-9+/\\r\\n=]*)\\z");

std::string at(std::size_t pos) { return " at pos=" + std::to_string(pos); }

std::string trimmedLineBreaks(std::string const& text) {
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::size_t first = 0;
    while (first < text.size() && isBreak(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && isBreak(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool endsWith(std::string const& text, std::string const& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Offset of the body text; checks the command, headers, content type and length on the way.
std::size_t bodyText(std::string const& body, std::string& bodyBytes, bool& utf16) {
    if (body.size() < format::commandSize ||
        body.compare(0, format::commandSize, format::command, format::commandSize) != 0) {
        std::string digits;
        orv::string::hex::append(digits, body.data(), std::min(body.size(), format::commandSize));
        throw invalid_message("Unknown CMIME command=0x" + digits);
    }
    std::size_t pos = format::commandSize;
    std::size_t const size = body.size();
    for (;;) {
        if (pos >= size) throw invalid_message("No TLE header" + at(pos));
        unsigned char type = static_cast<unsigned char>(body[pos++]);
        if (type == 0) {
            if (pos >= size) throw invalid_message("No body after TLE header" + at(pos));
            break;
        }
        if (pos >= size) throw invalid_message("Short TLE header" + at(pos));
        auto length = static_cast<signed char>(body[pos++]);
        if (pos >= size) throw invalid_message("Short TLE header" + at(pos));
        if (length < 0 || static_cast<std::size_t>(length) > size - pos)
            throw invalid_message("No room for TLE header value" + at(pos));
        pos += static_cast<std::size_t>(length);
    }
    if (size - pos < format::contentTypeSize ||
        body.compare(pos, format::contentTypeSize, format::contentType, format::contentTypeSize) != 0)
        throw invalid_message("Invalid content-type header" + at(pos));
    pos += format::contentTypeSize;

    char const* const begin = body.data();
    char const* p = begin + pos;
    char const* const end = begin + size;
    uint32_t length = 0;
    try {
        length = orv::bits::readVarLength32(p, end);
    } catch (orv::bits::exception const& e) {
        throw invalid_message("Failed to parse encoded body length" + at(pos) + ": " + e.what());
    }
    pos = static_cast<std::size_t>(p - begin);
    std::size_t left = size - pos;
    if (length > left)
        throw invalid_message("Encoded body length of " + std::to_string(length) + " bytes exceeds the " +
                              std::to_string(left) + " bytes remaining");
    if (length == 0) throw invalid_message("Encoded body length of " + std::to_string(length) + " bytes is too short");
    uint8_t encoding = 0;
    try {
        encoding = orv::bits::extractUint8(p, end);
    } catch (orv::bits::exception const& e) {
        throw invalid_message("Failed to parse content encoding byte" + at(pos) + ": " + e.what());
    }
    pos = static_cast<std::size_t>(p - begin);
    utf16 = (encoding & format::utf16Encoding) != 0;
    bodyBytes = body.substr(pos, length - 1);
    return pos;
}

}  // namespace

bool parse(std::string const& body, std::string& text, std::string& binary) {
    text.clear();
    binary.clear();

    std::string bytes;
    bool utf16 = false;
    std::size_t pos = bodyText(body, bytes, utf16);
    std::string decoded;
    if (utf16) {
        if (!orv::string::utf16::toUtf8(decoded, bytes, 0, bytes.size(), orv::string::utf16::bigEndian))
            throw invalid_message("Failed to decode UTF-16 encoded message body at pos=" + std::to_string(pos) +
                                  ", len=" + std::to_string(bytes.size()));
    } else {
        decoded.swap(bytes);
    }

    std::string const marker(format::startMarker);
    std::size_t start = decoded.find(marker);
    if (start == std::string::npos) throw invalid_message(st_unrecognized);
    std::string const rest = decoded.substr(start + marker.size());

    // The last separator: a section only ever ends the text.
    std::string const separator(format::separator);
    std::size_t sectionAt = rest.rfind(separator);
    if (sectionAt == std::string::npos) {
        text = trimmedLineBreaks(rest);
        return true;
    }
    std::string section = rest.substr(sectionAt + separator.size());
    section = trimmedLineBreaks(section);
    std::string const closing = trimmedLineBreaks(format::sectionEnd);
    if (endsWith(section, closing)) section = trimmedLineBreaks(section.substr(0, section.size() - closing.size()));
    boost::smatch match;
    if (!boost::regex_match(section, match, st_section)) throw invalid_message(st_unrecognized);
    if (match[1].matched) return false;

    std::string const encoded = match[3].str();
    std::string stripped;
    std::remove_copy_if(encoded.begin(), encoded.end(), std::back_inserter(stripped),
                        [](char c) { return c == '\r' || c == '\n'; });
    unsigned long long announced = std::stoull(match[2].str());
    if (announced != stripped.size() && announced != encoded.size())
        throw invalid_message("Binary section of message body announces " + match[2].str() +
                              " base64 characters but holds " + std::to_string(stripped.size()));
    std::string data;
    if (!orv::string::base64::decode(data, stripped))
        throw invalid_message("Failed to base64 decode binary section of message body");
    binary.swap(data);
    text = trimmedLineBreaks(rest.substr(0, sectionAt));
    return true;
}

}  // namespace pav::cmime
