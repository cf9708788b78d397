// One member of a group: PIN, administrator and questionable marks; in list "groupMember" it is
// {"uri", "isAdmin", "noLongerMember"}.
#ifndef TUQ_DATA_GROUPMEMBER_H
#define TUQ_DATA_GROUPMEMBER_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

struct GroupMember {
    explicit GroupMember(orv::pin::Pin pin_, bool isAdmin_ = false, bool isQuestionable_ = false)
        : pin(pin_), isAdmin(isAdmin_), isQuestionable(isQuestionable_) {}

    static std::string const listType;
    // "tuqpim://groupContact/" + the PIN in lower case.
    std::string uri() const;
    void writeJson(std::string& out) const;
    // The members of the group the list id names.
    static bool loadAll(database::DatabaseManager& database, boost::optional<std::string> const& listId,
                        std::vector<GroupMember>& out);

    orv::pin::Pin pin;
    bool isAdmin;
    bool isQuestionable;
    bool noLongerMember = false;
};

std::ostream& operator<<(std::ostream& out, GroupMember const& member);

}  // namespace tuq::data

#endif
