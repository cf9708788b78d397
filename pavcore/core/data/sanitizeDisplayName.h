// Display names and nicknames as the core stores them.
#ifndef PAV_DATA_SANITIZEDISPLAYNAME_H
#define PAV_DATA_SANITIZEDISPLAYNAME_H

#include <boost/optional/optional.hpp>

#include <string>

namespace pav::core {

// ":" and "," removed (they separate fields of the server's lists), cut after 64 UTF-8 characters;
// empty for no name.
std::string sanitizeDisplayName(boost::optional<std::string> const& name);
// The sanitised name, or the fallback unchanged when it comes out empty.
std::string sanitizeDisplayName(std::string const& name, std::string const& fallback);
// No name stays no name.
boost::optional<std::string> sanitizeDisplayName(boost::optional<std::string> const& name, std::string const& fallback);

}  // namespace pav::core

#endif
