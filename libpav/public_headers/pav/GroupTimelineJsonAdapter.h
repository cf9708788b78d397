// The adapter of a group's list "groupUpdates", keyed by "updateId" as sent.
#ifndef PAV_GROUPTIMELINEJSONADAPTER_H
#define PAV_GROUPTIMELINEJSONADAPTER_H

#include "pav/GroupTimelineUpdateElement.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupTimelineJsonAdapter : public detail::RecordJsonAdapter<GroupTimelineUpdateElement> {
public:
    GroupTimelineJsonAdapter() : RecordJsonAdapter("updateId") {}
};

}  // namespace pav

#endif
