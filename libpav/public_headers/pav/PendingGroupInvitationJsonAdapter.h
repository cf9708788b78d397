// The adapter of the groups service's list "groupInvitation" (received invitations), keyed by "invitationId" in
// lower case.
#ifndef PAV_PENDINGGROUPINVITATIONJSONADAPTER_H
#define PAV_PENDINGGROUPINVITATIONJSONADAPTER_H

#include "pav/PendingGroupInvitation.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class PendingGroupInvitationJsonAdapter : public detail::RecordJsonAdapter<PendingGroupInvitation> {
public:
    PendingGroupInvitationJsonAdapter() : RecordJsonAdapter("invitationId", true) {}
    static QSharedPointer<JsonAdapter<PendingGroupInvitation, QString>> create() {
        return QSharedPointer<JsonAdapter<PendingGroupInvitation, QString>>(new PendingGroupInvitationJsonAdapter);
    }
};

}  // namespace pav

#endif
