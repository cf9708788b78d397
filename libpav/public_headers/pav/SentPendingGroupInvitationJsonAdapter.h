// The adapter of the groups service's list "groupInvitationSent" (sent invitations), keyed by "invitationId" in
// lower case.
#ifndef PAV_SENTPENDINGGROUPINVITATIONJSONADAPTER_H
#define PAV_SENTPENDINGGROUPINVITATIONJSONADAPTER_H

#include "pav/SentPendingGroupInvitation.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class SentPendingGroupInvitationJsonAdapter : public detail::RecordJsonAdapter<SentPendingGroupInvitation> {
public:
    SentPendingGroupInvitationJsonAdapter() : RecordJsonAdapter("invitationId", true) {}
    static QSharedPointer<JsonAdapter<SentPendingGroupInvitation, QString>> create() {
        return QSharedPointer<JsonAdapter<SentPendingGroupInvitation, QString>>(
            new SentPendingGroupInvitationJsonAdapter);
    }
};

}  // namespace pav

#endif
