// The adapter of the list "groupMember", keyed by "uri".
#ifndef PAV_GROUPMEMBERJSONADAPTER_H
#define PAV_GROUPMEMBERJSONADAPTER_H

#include "pav/GroupMember.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupMemberJsonAdapter : public detail::RecordJsonAdapter<GroupMember> {
public:
    GroupMemberJsonAdapter() : RecordJsonAdapter("uri") {}
};

}  // namespace pav

#endif
