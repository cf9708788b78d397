// One member of a group: PIN, administrator and questionable marks.
#ifndef TUQ_DATA_GROUPMEMBER_H
#define TUQ_DATA_GROUPMEMBER_H

#include "runtime/pin/Pin.h"

namespace tuq::data {

struct GroupMember {
    explicit GroupMember(orv::pin::Pin pin_, bool isAdmin_ = false, bool isQuestionable_ = false)
        : pin(pin_), isAdmin(isAdmin_), isQuestionable(isQuestionable_) {}

    orv::pin::Pin pin;
    bool isAdmin;
    bool isQuestionable;
};

}  // namespace tuq::data

#endif
