// The adapter of the list "groupEventsUpcoming", keyed by "uri" in lower case; it writes no keys.
#ifndef PAV_GROUPEVENTJSONADAPTER_H
#define PAV_GROUPEVENTJSONADAPTER_H

#include "pav/GroupEvent.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupEventJsonAdapter : public detail::RecordJsonAdapter<GroupEvent> {
public:
    GroupEventJsonAdapter() : RecordJsonAdapter("uri", true, "", false) {}
};

}  // namespace pav

#endif
