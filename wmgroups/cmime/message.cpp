#include "wmgroups/cmime/message.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"
#include "runtime/string/utf16.h"
#include "wmgroups/cmime/exceptions.h"
#include "wmgroups/utils/DataBuffer.h"

#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/regex.hpp>

#include <cstdio>

namespace tuq::cmime {

std::string const Marker = "tuq:";
std::string const Separator = "-----\xEF\xBF\xBC----\n";
std::string const InvitationText =
    Separator +
    "Hi,\n\nI would like to invite you to join my group.\n\n"
    "To join, install the Wintermoss Groups application from the application store of your phone, then open this "
    "message again.\n\n";
std::string const EmailPattern = "(?:(?:[a-zA-Z0-9+/](?:=|=\\s)?(?:\n|\r\n)*)=?(?:\n|\r\n)*){70,350};";

namespace {

constexpr std::size_t LINE = 76;
char const* const EMAIL_TAG = "tuq::cmime::parseMessageFromEmail";

// The invitation carries its shared secret: logs get sizes, never the bytes.
template <typename Container>
std::string sized(Container const& bytes) {
    return "(" + std::to_string(bytes.size()) + " bytes)";
}

std::string pattern(std::string const& sep, std::string const& marker, std::string const& end) {
    std::string out = "\\x02\\x10.*\\x00\\x01\\x02\\x08\\x01\\x00.+";
    auto escape = [](std::string const& literal) {
        std::string escaped;
        char hex[5];
        for (unsigned char c : literal) {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            escaped += hex;
        }
        return escaped;
    };
    return out + escape(sep) + "(.+)" + escape(marker) + "(.+)" + escape(end);
}

std::string utf16(std::string const& text) {
    std::string out;
    orv::string::utf16::fromUtf8(out, text, 0, text.size(), orv::string::utf16::bigEndian);
    return out;
}

boost::regex const& pagerUtf8() {
    static boost::regex const re(pattern(Separator, Marker, ";"));
    return re;
}
boost::regex const& pagerUtf16() {
    static boost::regex const re(pattern(utf16(Separator), utf16(Marker), utf16(";")));
    return re;
}
boost::regex const& email() {
    static boost::regex const re("(.+)tuq:(" + EmailPattern.substr(0, EmailPattern.size() - 1) + ");.*");
    return re;
}

// A regex that gives up (too much backtracking) counts as no match.
bool matches(std::string const& body, boost::smatch& found, boost::regex const& re) {
    try {
        return boost::regex_match(body, found, re);
    } catch (std::runtime_error const&) {
        return false;
    }
}

bool decode(std::string const& encoded, std::vector<std::uint8_t>& out) {
    std::string bytes;
    if (encoded.empty() || !orv::string::base64::decode(bytes, encoded)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

bool buildMessage(std::string const& inviteePin, std::string const& ownPin, std::string const& subject,
                  std::string const& text, std::vector<std::uint8_t> const& invitation, std::string& out) {
    using Length = utils::DataBuffer::Length;
    utils::DataBuffer head;
    head.writeByte(0x02);
    head.writeByte(0x10);
    for (auto const& [fieldTag, value] :
         {std::pair<std::uint8_t, std::string const*>{0x08, &subject}, {0x04, &inviteePin}, {0x01, &ownPin}}) {
        head.writeByte(fieldTag);
        head.writeString(*value, Length::oneByte);
    }
    for (std::uint8_t b : {0x00, 0x01, 0x02, 0x08, 0x01, 0x00}) head.writeByte(b);
    out.append(head.data().begin(), head.data().end());

    std::string rest(1, '\0');
    rest += Separator + text + Marker;
    std::string const binary(invitation.begin(), invitation.end());
    std::string encoded;
    bool const ok = orv::string::base64::encode(encoded, binary);
    ORV_LOG(7) << "Binary Invite = " << sized(binary);
    ORV_LOG(7) << "Encoded Invite = " << sized(encoded);
    for (std::size_t at = 0; at < encoded.size(); at += LINE) {
        if (at) rest += "\r\n";
        rest += encoded.substr(at, LINE);
    }
    if (!ok) {
        out += rest;
        return false;
    }
    rest += ";";
    // The length before it, in as many 7-bit groups as it needs but never fewer than two.
    std::uint32_t const length = std::uint32_t(rest.size());
    int groups = 2;
    while (groups < 5 && (length >> (7 * groups)) != 0) ++groups;
    for (int g = groups - 1; g >= 0; --g) {
        std::uint8_t byte = std::uint8_t((length >> (7 * g)) & 0x7F);
        if (g) byte |= 0x80;
        out += char(byte);
    }
    out += rest;
    return true;
}

bool parseMessageFromPager(std::string const& body, std::string& plainText, std::vector<std::uint8_t>& invitation) {
    boost::smatch found;
    std::string text, encoded;
    bool have = false;
    if (matches(body, found, pagerUtf8())) {
        text = found[1];
        encoded = found[2];
        have = true;
    } else {
        ORV_LOG(7) << "tuq::cmime::parseMessageFromPagerUtf8: parsing failed";
        if (matches(body, found, pagerUtf16())) {
            std::string const a = found[1], b = found[2];
            if (!orv::string::utf16::toUtf8(text, a, 0, a.size(), orv::string::utf16::bigEndian))
                ORV_LOG(7) << "tuq::cmime::parseMessageFromPagerUtf16: invalid UTF16 plaintext";
            else if (!orv::string::utf16::toUtf8(encoded, b, 0, b.size(), orv::string::utf16::bigEndian))
                ORV_LOG(7) << "tuq::cmime::parseMessageFromPagerUtf16: invalid UTF16 message";
            else
                have = true;
        } else {
            ORV_LOG(7) << "tuq::cmime::parseMessageFromPagerUtf16: parsing failed";
        }
    }
    if (!have) throw invalid_message("ORV-multibyte-encoded/plaintext MessageFromPager");
    ORV_LOG(7) << "Plaintext Invite = " << text;
    ORV_LOG(7) << "Encoded Binary Invite = " << sized(encoded);
    plainText = text;
    boost::algorithm::erase_all(encoded, "\r\n");
    if (!decode(encoded, invitation)) return false;
    ORV_LOG(7) << "Decoded Binary Invite = " << sized(invitation);
    return true;
}

bool parseMessageFromEmail(std::string const& body, std::string& plainText, std::vector<std::uint8_t>& invitation) {
    boost::smatch found;
    if (!matches(body, found, email())) {
        ORV_LOG(3) << EMAIL_TAG << ": regex_match failed.  Message was not of expected type.";
        throw invalid_message("ORV-multibyte-encoded/plaintext MessageFromEmail");
    }
    plainText = found[1];
    std::string const encoded = found[2];
    ORV_LOG(7) << "Plaintext Invite = " << plainText;
    ORV_LOG(7) << "Encoded Binary Invite = " << sized(encoded);

    std::string first = encoded;
    boost::algorithm::erase_all(first, "\r\n");
    bool ok = decode(first, invitation);
    std::string second = encoded;
    if (!ok) {
        // A mail program's soft line breaks, then its "=3D" for "=".
        boost::algorithm::erase_all(second, "=\r\n");
        boost::algorithm::erase_all(second, "\r\n");
        ok = decode(second, invitation);
    }
    if (!ok) {
        std::string third = second;
        boost::algorithm::erase_all(third, "= ");
        boost::algorithm::replace_all(third, "=3D", "=");
        ok = decode(third, invitation);
    }
    if (!ok) {
        ORV_LOG(2) << EMAIL_TAG << ": Decoding Binary Invite = " << sized(encoded);
        return false;
    }
    ORV_LOG(7) << EMAIL_TAG << ": Decoded Binary Invite = " << sized(invitation);
    return true;
}

}  // namespace tuq::cmime
