// The user's country as the location service names it (ISO 3166-1 alpha-2) and as older phones
// exchange it (the name of a flag picture), translated both ways by one fixed table.
#ifndef PAV_CORE_COUNTRY_H
#define PAV_CORE_COUNTRY_H

#include <boost/optional/optional.hpp>

#include <cstddef>
#include <string>

namespace pav::core::country {

struct Row {
    char const* code;
    char const* location;
};

// The rows in lookup order: the first match wins ("GB" is the United Kingdom, the France flag "FR").
Row const* rows(std::size_t& count);

// No value gives no value; a code without a row is logged and gives an empty text. Case is ignored.
boost::optional<std::string> getLocation(boost::optional<std::string> const& code);
boost::optional<std::string> getCountryCode(boost::optional<std::string> const& location);

}  // namespace pav::core::country

#endif
