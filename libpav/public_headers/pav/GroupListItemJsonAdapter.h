// The adapter of the list "groupListItem", keyed by "itemId".
#ifndef PAV_GROUPLISTITEMJSONADAPTER_H
#define PAV_GROUPLISTITEMJSONADAPTER_H

#include "pav/GroupListItem.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupListItemJsonAdapter : public detail::RecordJsonAdapter<GroupListItem> {
public:
    GroupListItemJsonAdapter() : RecordJsonAdapter("itemId") {}
};

}  // namespace pav

#endif
