// Invitation texts: the compressed-MIME body sent to a PIN and the e-mail body, both carrying
// "tuq:" and the base-64 of the serialised invitation message.
#ifndef TUQ_CMIME_MESSAGE_H
#define TUQ_CMIME_MESSAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::cmime {

extern std::string const Marker;          // "tuq:"
extern std::string const Separator;       // five "-", U+FFFC, four "-", a line feed
extern std::string const InvitationText;  // the separator and the human-readable paragraphs
extern std::string const EmailPattern;    // what follows the marker in an invitation e-mail

// Appends the body; false when the base-64 step failed (the output is then partly written).
bool buildMessage(std::string const& inviteePin, std::string const& ownPin, std::string const& subject,
                  std::string const& text, std::vector<std::uint8_t> const& invitation, std::string& out);

// Raise invalid_message when the body is not an invitation; false when its base-64 does not decode.
bool parseMessageFromPager(std::string const& body, std::string& plainText, std::vector<std::uint8_t>& invitation);
bool parseMessageFromEmail(std::string const& body, std::string& plainText, std::vector<std::uint8_t>& invitation);

}  // namespace tuq::cmime

#endif
