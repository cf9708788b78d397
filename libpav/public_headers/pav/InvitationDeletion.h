// The removal of a contact invitation: the invitation-id URI, whether its sender goes on the ignore
// list and whether the sender is told.
#ifndef PAV_INVITATIONDELETION_H
#define PAV_INVITATIONDELETION_H

#include <QtCore/QString>

namespace pav {

struct InvitationDeletion {
    QString id;
    bool ignore = false;
    bool sendResponse = false;
};

}  // namespace pav

#endif
