// A person known through the groups: the union of what the groups' tables say about one PIN.
#ifndef TUQ_DATA_CONTACT_H
#define TUQ_DATA_CONTACT_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tuq::data {

class Contact {
public:
    // An empty display name becomes the PIN text in lower case.
    Contact(std::string displayName, orv::pin::Pin pin, boost::optional<std::string> avatar,
            boost::optional<std::uint64_t> avatarTimestamp, bool outOfCoverage);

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
