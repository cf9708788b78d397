// The one check every external id passes before it is used: from the service, a push, an
// invitation or the UI.
#ifndef PAV_CHANNELS_ISVALIDEXTERNALID_H
#define PAV_CHANNELS_ISVALIDEXTERNALID_H

#include <string>

namespace pav::channels {

// The store's rule (1 to 255 of A-Z a-z 0-9 ~ _ . -), and never "." or "..", which would name
// another resource once in a URL path.
bool isValidExternalId(std::string const& id);

// The id percent-encoded for one URL path segment; throws pav::data::invalid_external_id for an
// id that fails the check.
std::string pathSegment(std::string const& id);

}  // namespace pav::channels

#endif
