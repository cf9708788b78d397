// A group invitation that travels by e-mail: going out with the serialised invitation message, or
// received with the decoded bytes.
#ifndef TUQ_INVITE_EMAILINVITATION_H
#define TUQ_INVITE_EMAILINVITATION_H

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::invite {

class EmailInvitation {
public:
    virtual ~EmailInvitation() = default;

    std::uint32_t accountId = 0;
    std::string address;  // the recipient when sending, the sender when received
    std::string subject;
    std::string text;  // the human-readable body text
};

class OutgoingEmailInvitation : public EmailInvitation {
public:
    std::uint16_t invitationId = 0;
    std::vector<std::uint8_t> groupMessage;  // the serialised invitation message
};

class IncomingEmailInvitation : public EmailInvitation {
public:
    std::vector<std::uint8_t> data;
};

}  // namespace tuq::invite

#endif
