// The adapter of the list "tpaJoinInvitation", keyed by "id".
#ifndef PAV_TPAJOININVITATIONJSONADAPTER_H
#define PAV_TPAJOININVITATIONJSONADAPTER_H

#include "pav/TpaJoinInvitation.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class TpaJoinInvitationJsonAdapter : public detail::RecordJsonAdapter<TpaJoinInvitation> {
public:
    TpaJoinInvitationJsonAdapter() : RecordJsonAdapter("id") {}
};

}  // namespace pav

#endif
