// The adapter of the list "groupList", keyed by "uri".
#ifndef PAV_GROUPLISTJSONADAPTER_H
#define PAV_GROUPLISTJSONADAPTER_H

#include "pav/GroupList.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupListJsonAdapter : public detail::RecordJsonAdapter<GroupList> {
public:
    GroupListJsonAdapter() : RecordJsonAdapter("uri") {}
};

}  // namespace pav

#endif
