// The user's acceptance of a received contact invitation: the invitation-id URI, the category to put
// the new contact in (-1 for none) and the answer to the security question. Keep the answer out of
// every log.
#ifndef PAV_INVITATIONACCEPTANCE_H
#define PAV_INVITATIONACCEPTANCE_H

#include <QtCore/QString>

namespace pav {

struct InvitationAcceptance {
    QString id;
    int categoryId = -1;
    QString securityAnswer;
};

}  // namespace pav

#endif
