// The adapter of the list "groupRestoreStatus", keyed by "restoreStatusId" in lower case.
#ifndef PAV_GROUPRESTORESTATUSJSONADAPTER_H
#define PAV_GROUPRESTORESTATUSJSONADAPTER_H

#include "pav/GroupRestoreStatus.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupRestoreStatusJsonAdapter : public detail::RecordJsonAdapter<GroupRestoreStatus> {
public:
    GroupRestoreStatusJsonAdapter() : RecordJsonAdapter("restoreStatusId", true) {}
};

}  // namespace pav

#endif
