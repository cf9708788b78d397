#include "pavcore/core/invitation/InvitationData.h"

#include "pavcore/core/invitation/exceptions.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/hex.h"
#include "runtime/string/utf16.h"

#include <ostream>

namespace pav::invitation {

namespace {

char const* const className = "pav::invitation::InvitationData";

using orv::bits::ByteOrder;

// Lengths and the registration id travel little-endian, whatever the machine.
template <class T>
T extractLittle(char const*& position, char const* end) {
    std::size_t const available = std::size_t(end - position);
    if (available < sizeof(T)) throw orv::bits::underflow_error(sizeof(T), available);
    std::uint64_t value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(position[i]);
    position += sizeof(T);
    return static_cast<T>(value);
}

template <class T>
void appendLittle(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out += char(static_cast<std::uint64_t>(value) >> (8 * i));
}

std::string hexByte(std::uint8_t byte) {
    std::string out;
    orv::string::hex::append(out, &byte, 1);
    return out;
}

void appendElement(std::string& out, std::uint8_t tag, std::string const& value) {
    appendLittle(out, static_cast<std::uint16_t>(value.size()));
    out += char(tag);
    out += value;
}

bool ascii(std::string const& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A field seen a second time.
template <class T>
void once(boost::optional<T> const& field, char const* name, std::uint8_t tag) {
    if (field) throw invalid_invitation(std::string("Received duplicate ") + name + " tag=0x" + hexByte(tag));
}

}  // namespace

InvitationData::InvitationData(Fields const& fields)
    : m_type(fields.type),
      m_cookie(fields.cookie),
      m_displayName(fields.displayName),
      m_publicKey(fields.publicKey.value_or(std::string())),
      m_encryptedPin(fields.encryptedPin.value_or(std::string())),
      m_encryptedPassword(fields.encryptedPassword.value_or(std::string())),
      m_registrationId(fields.registrationId),
      m_confirm(fields.confirm.value_or(std::string())),
      m_securityQuestion(fields.securityQuestion),
      m_senderPin(fields.senderPin),
      m_clientVersion(fields.clientVersion) {
    prv_encode();
}

InvitationData::InvitationData(std::uint8_t const*& pos, std::uint8_t const* end)
    : m_type(data::Invitation::Response::type(0)), m_cookie(0) {
    char const* const start = reinterpret_cast<char const*>(pos);
    char const* current = start;
    prv_parse(start, current, reinterpret_cast<char const*>(end));
    pos = reinterpret_cast<std::uint8_t const*>(current);
}

void InvitationData::prv_encode() {
    m_data.clear();
    orv::bits::appendUint16(st_version, m_data, ByteOrder::BigEndian);
    appendElement(m_data, Tag::Type, std::string(1, char(static_cast<std::uint8_t>(m_type))));
    std::string cookie;
    orv::bits::appendUint32(m_cookie, cookie, ByteOrder::BigEndian);
    appendElement(m_data, Tag::Cookie, cookie);
    appendElement(m_data, Tag::PublicKey, *m_publicKey);
    appendElement(m_data, Tag::EncryptedPin, *m_encryptedPin);
    appendElement(m_data, Tag::Confirm, *m_confirm);
    appendElement(m_data, Tag::EncryptedPassword, *m_encryptedPassword);
    if (m_registrationId) {
        std::string id;
        appendLittle(id, *m_registrationId);
        appendElement(m_data, Tag::RegistrationId, id);
    }
    if (ascii(m_securityQuestion)) {
        appendElement(m_data, Tag::SecurityQuestion, m_securityQuestion);
    } else {
        std::string utf16 = "\xFE\xFF";
        orv::string::utf16::fromUtf8(utf16, m_securityQuestion, 0, std::string::npos, orv::string::utf16::bigEndian);
        appendElement(m_data, Tag::SecurityQuestion, utf16);
    }
    appendElement(m_data, Tag::HasSecurityQuestion, std::string(1, m_securityQuestion.empty() ? '\0' : '\1'));
    if (m_displayName && !m_displayName->empty()) appendElement(m_data, Tag::DisplayName, *m_displayName);
    if (m_senderPin) appendElement(m_data, Tag::SenderPin, *m_senderPin);
    if (m_clientVersion) {
        std::string version;
        orv::bits::appendInt16(*m_clientVersion, version, ByteOrder::BigEndian);
        appendElement(m_data, Tag::ClientVersion, version);
    }
    appendElement(m_data, Tag::End, std::string());
}

void InvitationData::prv_parse(char const* start, char const*& pos, char const* end) {
    char const* current = start;
    try {
        if (orv::bits::extractUint16(current, end, ByteOrder::BigEndian) != st_version) {
            std::string version;
            orv::string::hex::append(version, start, 2);
            throw invalid_invitation("Received unsupported version=" + version);
        }
        boost::optional<std::uint8_t> type;
        boost::optional<std::uint32_t> cookie;
        bool ended = false;
        while (current != end && !ended) {
            auto const length = extractLittle<std::uint16_t>(current, end);
            auto const tag = orv::bits::extractUint8(current, end);
            std::size_t const available = std::size_t(end - current);
            if (available < length)
                throw invalid_invitation("Can't parse invitation at pos=" + std::to_string(current - start) +
                                         "; too few bytes to represent LTE payload, available=" +
                                         std::to_string(available) + ", required=" + std::to_string(length));
            char const* const valueEnd = current + length;
            std::string const value(current, valueEnd);
            // Fixed-size values read from current, bounded by the value, so that a short one
            // names its own position; longer values keep only their first bytes.
            switch (tag) {
            case Tag::Type:
                once(type, "Type", tag);
                type = orv::bits::extractUint8(current, valueEnd);
                break;
            case Tag::Cookie:
                once(cookie, "Cookie", tag);
                cookie = orv::bits::extractUint32(current, valueEnd, ByteOrder::BigEndian);
                break;
            case Tag::PublicKey:
                once(m_publicKey, "PublicKey", tag);
                m_publicKey = value;
                break;
            case Tag::EncryptedPin:
                once(m_encryptedPin, "EncryptedPin", tag);
                m_encryptedPin = value;
                break;
            case Tag::Confirm:
                once(m_confirm, "Confirm", tag);
                m_confirm = value;
                break;
            case Tag::EncryptedPassword:
                once(m_encryptedPassword, "EncryptedPassword", tag);
                m_encryptedPassword = value;
                break;
            case Tag::RegistrationId:
                once(m_registrationId, "RegistrationId", tag);
                m_registrationId = extractLittle<std::int64_t>(current, valueEnd);
                break;
            case Tag::SecurityQuestion:
                if (length >= 2 && value.compare(0, 2, "\xFE\xFF") == 0) {
                    if (!orv::string::utf16::toUtf8(m_securityQuestion, value, 2, std::string::npos,
                                                    orv::string::utf16::bigEndian))
                        throw invalid_invitation("Received SecurityQuestion with invalid UTF-16 content");
                } else {
                    m_securityQuestion = value;
                }
                break;
            case Tag::DisplayName:
            case Tag::DisplayNameOld:
                once(m_displayName, "DisplayName", tag);
                m_displayName = value;
                break;
            case Tag::SenderPin:
                once(m_senderPin, "SenderPin", tag);
                m_senderPin = value;
                break;
            case Tag::ClientVersion:
                once(m_clientVersion, "ClientVersion", tag);
                m_clientVersion = orv::bits::extractInt16(current, valueEnd, ByteOrder::BigEndian);
                break;
            case Tag::End: ended = true; break;
            default: {
                ORV_LOG(6) << className << ": Ignoring unsupported invitation field tag=0x" << hexByte(tag)
                           << ", value (in hex): "
                           << orv::string::hex::Bytes{value.data(), value.size(), orv::string::hex::lower};
                break;
            }
            }
            current = valueEnd;
        }
        if (!type) throw invalid_invitation("Can't parse invitation; missing Type tag=0x01");
        if (!cookie) throw invalid_invitation("Can't parse invitation; missing Cookie tag=02");
        if (!ended) throw invalid_invitation("Can't parse invitation; missing End marker tag=50");
        m_type = data::Invitation::Response::type(*type);
        m_cookie = *cookie;
    } catch (orv::bits::exception const& e) {
        throw invalid_invitation("Can't parse invitation at pos=" + std::to_string(current - start) + ": " + e.what());
    }
    if (m_type != data::Invitation::Response::New &&
        (!m_clientVersion || *m_clientVersion < st_displayNameInAnswersVersion))
        m_displayName = boost::none;
    m_data.assign(start, current);
    pos = current;
}

std::ostream& operator<<(std::ostream& out, InvitationData const&) { return out << className; }

}  // namespace pav::invitation
