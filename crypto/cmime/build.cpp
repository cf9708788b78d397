#include "crypto/cmime/body.h"

#include "crypto/cmime/format.h"
#include "protocol/bits/varLength.h"
#include "runtime/string/base64.h"

#include <algorithm>
#include <cstdint>

namespace pav::cmime {

namespace {

constexpr char st_headerTo = 4;
constexpr char st_headerFrom = 1;
// The length field is never shorter than this, so small lengths carry leading 0x80 bytes.
constexpr std::size_t st_minLengthBytes = 2;

void appendHeader(char type, std::string const& value, std::string& out) {
    out += type;
    out += static_cast<char>(value.size());
    out += value;
}

}  // namespace

bool build(std::string const& header4, std::string const& header1, std::string const& text,
           boost::optional<std::string> const& binary, std::string& out) {
    // A longer value's length byte would be cut, and the reader refuses lengths over 127.
    if (header4.size() > format::maxHeaderValue || header1.size() > format::maxHeaderValue) return false;
    std::string body(format::command, format::commandSize);
    appendHeader(st_headerTo, header4, body);
    appendHeader(st_headerFrom, header1, body);
    body += '\0';
    body.append(format::contentType, format::contentTypeSize);
    std::size_t lengthAt = body.size();
    body.append(st_minLengthBytes, '\0');
    body += '\0';  // encoding: multibyte text
    body += format::startMarker;
    body += '\n';
    body += text;
    if (binary) {
        std::string encoded;
        if (!orv::string::base64::encode(encoded, *binary)) return false;
        body += format::separator;
        body += std::to_string(encoded.size());
        body += ':';
        body += encoded;
        body += format::sectionEnd;
    }
    std::size_t length = body.size() - lengthAt - st_minLengthBytes;
    if (length > UINT32_MAX) return false;
    std::size_t width = std::max(st_minLengthBytes, orv::bits::varLengthSize(length));
    body.insert(lengthAt, width - st_minLengthBytes, '\0');
    orv::bits::putVarLength32(static_cast<uint32_t>(length), body, lengthAt, width);
    out += body;
    return true;
}

}  // namespace pav::cmime
