// A person known through the groups: the union of what the groups' tables say about one PIN.
#ifndef TUQ_DATA_CONTACT_H
#define TUQ_DATA_CONTACT_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::json::parser {
class Array;
}
namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class Contact {
public:
    // An empty display name becomes the PIN text in lower case.
    Contact(std::string displayName, orv::pin::Pin pin, boost::optional<std::string> avatar,
            boost::optional<std::uint64_t> avatarTimestamp, bool outOfCoverage);

    static std::string const listType;

    // Every contact of the groups.
    static bool loadAll(database::DatabaseManager& database, std::vector<Contact>& out);
    // The contacts named by the elements' "uri"; an element without a usable one is skipped.
    static bool elements(database::DatabaseManager& database, orv::json::parser::Array const& requested,
                         std::vector<Contact>& out);

    // One JSON object appended to out.
    void writeJson(std::string& out) const;

    std::string displayName;
    orv::pin::Pin pin;
    std::string uri;
    boost::optional<std::string> avatar;
    boost::optional<std::uint64_t> avatarTimestamp;
    bool outOfCoverage;
};

std::ostream& operator<<(std::ostream& out, Contact const& contact);

}  // namespace tuq::data

#endif
