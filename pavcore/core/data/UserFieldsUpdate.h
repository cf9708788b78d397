// The part of a user that the UI must learn after a change (User::FieldsUpdate).
#ifndef PAV_DATA_USERFIELDSUPDATE_H
#define PAV_DATA_USERFIELDSUPDATE_H

#include "pavcore/core/data/Uri.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

namespace orv::json {
class Object;
}

namespace pav::data {

class User;

class UserFieldsUpdate {
public:
    // From the user's change mask.
    explicit UserFieldsUpdate(User const& user);

    void writeJson(orv::json::Object& element) const;

    static std::string const listType;

    Uri uri;
    boost::optional<std::string> displayName;
    boost::optional<std::string> nickname;
    boost::optional<std::string> emailAddress;
    boost::optional<std::string> wmidEcoId;
    boost::optional<std::set<orv::pin::Pin>> pins;
    boost::optional<std::int32_t> maxVcardSize;
};

std::ostream& operator<<(std::ostream& out, UserFieldsUpdate const& update);

}  // namespace pav::data

#endif
