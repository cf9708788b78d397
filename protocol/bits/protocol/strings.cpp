#include "protocol/bits/protocol/strings.h"

#include "protocol/bits/LteReader.h"
#include "protocol/bits/exceptions.h"
#include "runtime/string/hex.h"
#include "runtime/string/windows1252.h"

namespace orv::bits::protocol {

void decodeString(std::uint8_t type, char const* payload, std::size_t length, std::string& target) {
    if (type & 0x80) {
        if (length == 0) {
            throw invalid_string(type, "Missing UTF-8 marker");
        }
        if (payload[0] != '\0') {
            std::string marker;
            string::hex::append(marker, payload, 1);
            throw invalid_string(type, "Unsupported encoding marker=0x" + marker);
        }
        target.assign(payload + 1, length - 1);
        return;
    }
    if (length > 0 && payload[length - 1] == '\0') {
        --length;
    }
    std::string text;
    string::windows1252::toUtf8(text, payload, payload + length);
    target.swap(text);
}

void readString(LteReader const& lte, std::string& target) {
    decodeString(lte.type, lte.payloadBegin, static_cast<std::size_t>(lte.payloadEnd - lte.payloadBegin), target);
}

}  // namespace orv::bits::protocol
