// The adapter of the list "pendingContact", keyed by "id" in the record's prefixed form.
#ifndef PAV_PENDINGCONTACTJSONADAPTER_H
#define PAV_PENDINGCONTACTJSONADAPTER_H

#include "pav/PendingContact.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class PendingContactJsonAdapter : public detail::RecordJsonAdapter<PendingContact> {
public:
    PendingContactJsonAdapter() : RecordJsonAdapter("id", false, "pavpim://invitationid/") {}
};

}  // namespace pav

#endif
