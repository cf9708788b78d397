// The adapter of the list "groupContact", keyed by "uri".
#ifndef PAV_GROUPCONTACTJSONADAPTER_H
#define PAV_GROUPCONTACTJSONADAPTER_H

#include "pav/GroupContact.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupContactJsonAdapter : public detail::RecordJsonAdapter<GroupContact> {
public:
    GroupContactJsonAdapter() : RecordJsonAdapter("uri") {}
};

}  // namespace pav

#endif
