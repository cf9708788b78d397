// The binary invitation payload that one phone sends another, whatever carries it (server, CMIME,
// e-mail, NFC): a version, then length-tag-value elements up to an End marker.
#ifndef PAV_INVITATION_INVITATIONDATA_H
#define PAV_INVITATION_INVITATIONDATA_H

#include "pavcore/core/data/Invitation.h"

#include <boost/optional.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::invitation {

class InvitationData {
public:
    using Response = data::Invitation::Response::type;

    // The writer's input: every field but the encoding. A default one has every optional absent and
    // no security question.
    struct Fields {
        Response type = data::Invitation::Response::New;
        std::uint32_t cookie = 0;
        boost::optional<std::string> displayName;
        boost::optional<std::string> publicKey;
        boost::optional<std::string> encryptedPin;
        boost::optional<std::string> encryptedPassword;
        boost::optional<std::int64_t> registrationId;
        boost::optional<std::string> confirm;
        std::string securityQuestion;
        boost::optional<std::string> senderPin;
        boost::optional<std::int16_t> clientVersion;
    };

    struct Tag {
        enum type : std::uint8_t {
            Type = 0x01,
            Cookie = 0x02,
            HasSecurityQuestion = 0x03,
            PublicKey = 0x04,
            EncryptedPin = 0x05,
            Confirm = 0x06,
            EncryptedPassword = 0x07,
            SecurityQuestion = 0x08,
            RegistrationId = 0x0A,
            ClientVersion = 0x0B,
            DisplayName = 0x2A,
            SenderPin = 0x2F,
            End = 0x50,
            DisplayNameOld = 0xAA
        };
    };

    static std::uint16_t const st_version = 0x0101;
    // The protocol version from which answers carry the display name.
    static std::int16_t const st_displayNameInAnswersVersion = 0x0700;

    // Encodes the fields; absent keys and encrypted values become present and empty.
    explicit InvitationData(Fields const& fields);
    // Parses one record from pos, not past end; moves pos past its End marker. Throws
    // pav::invitation::invalid_invitation and leaves pos alone when the record is malformed.
    InvitationData(std::uint8_t const*& pos, std::uint8_t const* end);

    Response type() const { return m_type; }
    std::uint32_t cookie() const { return m_cookie; }
    boost::optional<std::string> const& displayName() const { return m_displayName; }
    boost::optional<std::string> const& publicKey() const { return m_publicKey; }
    boost::optional<std::string> const& encryptedPin() const { return m_encryptedPin; }
    boost::optional<std::string> const& encryptedPassword() const { return m_encryptedPassword; }
    boost::optional<std::int64_t> const& registrationId() const { return m_registrationId; }
    boost::optional<std::string> const& confirm() const { return m_confirm; }
    std::string const& securityQuestion() const { return m_securityQuestion; }
    boost::optional<std::string> const& senderPin() const { return m_senderPin; }
    boost::optional<std::int16_t> const& clientVersion() const { return m_clientVersion; }
    // The encoded record, from the version through the End marker.
    std::string const& data() const { return m_data; }

private:
    void prv_encode();
    void prv_parse(char const* start, char const*& pos, char const* end);

    Response m_type;
    std::uint32_t m_cookie;
    boost::optional<std::string> m_displayName;
    boost::optional<std::string> m_publicKey;
    boost::optional<std::string> m_encryptedPin;
    boost::optional<std::string> m_encryptedPassword;
    boost::optional<std::int64_t> m_registrationId;
    boost::optional<std::string> m_confirm;
    std::string m_securityQuestion;
    boost::optional<std::string> m_senderPin;
    boost::optional<std::int16_t> m_clientVersion;
    std::string m_data;
};

// Writes the class name: what the log lines about a payload show of it.
std::ostream& operator<<(std::ostream& out, InvitationData const& data);

}  // namespace pav::invitation

#endif
