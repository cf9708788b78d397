// Display names and nicknames as the core stores them.
#ifndef PAV_CORE_DISPLAYNAME_H
#define PAV_CORE_DISPLAYNAME_H

#include <boost/optional/optional.hpp>

#include <string>

namespace pav::core {

// ":" and "," removed (they separate fields of the server's lists), cut to 64 characters.
std::string cleanDisplayName(boost::optional<std::string> const& name);

// The cleaned name, or the fallback when it comes out empty.
std::string displayNameOrPin(boost::optional<std::string> const& name, std::string const& fallback);

}  // namespace pav::core

#endif
