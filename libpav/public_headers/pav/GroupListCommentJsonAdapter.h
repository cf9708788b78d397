// The adapter of the list "groupListComment", keyed by "messageId".
#ifndef PAV_GROUPLISTCOMMENTJSONADAPTER_H
#define PAV_GROUPLISTCOMMENTJSONADAPTER_H

#include "pav/GroupListComment.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupListCommentJsonAdapter : public detail::RecordJsonAdapter<GroupListComment> {
public:
    GroupListCommentJsonAdapter() : RecordJsonAdapter("messageId") {}
};

}  // namespace pav

#endif
