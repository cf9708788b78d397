// The adapter of the list "callEvent", keyed by "id".
#ifndef PAV_CALLEVENTJSONADAPTER_H
#define PAV_CALLEVENTJSONADAPTER_H

#include "pav/CallEvent.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class CallEventJsonAdapter : public detail::RecordJsonAdapter<CallEvent> {
public:
    CallEventJsonAdapter() : RecordJsonAdapter("id") {}
};

}  // namespace pav

#endif
