// One member of a group: PIN, administrator and questionable marks; in list "groupMember" it is
// {"uri", "isAdmin", "noLongerMember"}.
#ifndef TUQ_DATA_GROUPMEMBER_H
#define TUQ_DATA_GROUPMEMBER_H

#include "runtime/pin/Pin.h"

#include <string>

namespace tuq::data {

struct GroupMember {
    explicit GroupMember(orv::pin::Pin pin_, bool isAdmin_ = false, bool isQuestionable_ = false)
        : pin(pin_), isAdmin(isAdmin_), isQuestionable(isQuestionable_) {}

    static std::string const listType;
    // "tuqpim://groupContact/" + the PIN in lower case.
    std::string uri() const;
    void writeJson(std::string& out) const;

    orv::pin::Pin pin;
    bool isAdmin;
    bool isQuestionable;
    bool noLongerMember = false;
};

}  // namespace tuq::data

#endif
