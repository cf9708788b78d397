// The adapter of the groups service's list "groupInvitationSent" (sent invitations), keyed by "invitationId" in
// lower case.
#ifndef PAV_SENTPENDINGGROUPINVITATIONJSONADAPTER_H
#define PAV_SENTPENDINGGROUPINVITATIONJSONADAPTER_H

#include "pav/SentPendingGroupInvitation.h"
#include "pav/detail/TextKeyAdapter.h"

namespace pav {

class SentPendingGroupInvitationJsonAdapter : public detail::TextKeyAdapter<SentPendingGroupInvitation> {
public:
    SentPendingGroupInvitationJsonAdapter()
        : TextKeyAdapter("invitationId", LowerCase, &SentPendingGroupInvitation::invitationId,
                         &SentPendingGroupInvitation::writeJson) {}
    static QSharedPointer<JsonAdapter<SentPendingGroupInvitation, QString>> create() {
        return QSharedPointer<JsonAdapter<SentPendingGroupInvitation, QString>>(
            new SentPendingGroupInvitationJsonAdapter);
    }
};

}  // namespace pav

#endif
