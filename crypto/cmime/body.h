// Compressed-MIME bodies: invitations to and from devices that are not yet contacts.
#ifndef PAV_CMIME_BODY_H
#define PAV_CMIME_BODY_H

#include <boost/optional.hpp>

#include <string>

namespace pav::cmime {

// Appends a body with header type 4 (first value) and type 1 (second value), the text and the
// optional binary section. False, with nothing appended, when a header value is over 127 bytes or
// base64 encoding fails.
bool build(std::string const& header4, std::string const& header1, std::string const& text,
           boost::optional<std::string> const& binary, std::string& out);

// True with the text and the binary data (empty when the body has none); false for a body of the
// groups service. Throws pav::cmime::invalid_message for a malformed body.
bool parse(std::string const& body, std::string& text, std::string& binary);

}  // namespace pav::cmime

#endif
