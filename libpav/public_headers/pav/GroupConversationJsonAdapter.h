// The adapter of the list "groupConversation", keyed by "uri" as sent.
#ifndef PAV_GROUPCONVERSATIONJSONADAPTER_H
#define PAV_GROUPCONVERSATIONJSONADAPTER_H

#include "pav/GroupConversation.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupConversationJsonAdapter : public detail::RecordJsonAdapter<GroupConversation> {
public:
    GroupConversationJsonAdapter() : RecordJsonAdapter("uri") {}
};

}  // namespace pav

#endif
