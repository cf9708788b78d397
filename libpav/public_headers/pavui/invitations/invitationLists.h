// The invitations page's received and sent segments: each kind of invitation newest first, as
// record variants under the fixed section keys "header_pav_invites", "header_app_requests" and
// "header_group_invites"; empty sections are hidden. Also the row types and the status line of a
// sent contact invitation.
#ifndef PAVUI_INVITATIONLISTS_H
#define PAVUI_INVITATIONLISTS_H

#include "iface/ObservableListImpl.h"
#include "pav/MetaType.h"
#include "pav/PendingContact.h"
#include "pav/PendingGroupInvitation.h"
#include "pav/SentPendingGroupInvitation.h"
#include "pav/TpaDownloadInvitation.h"
#include "pavui/SectionList.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pavui {

using InvitationSections = pav::SectionList<QString, QVariant>;

// Newest first. Timestamp texts are read as numbers (a text that is no number reads 0).
bool comparePendingContacts(const pav::PendingContact& a, const pav::PendingContact& b);
bool compareTpaDownloadInvitations(const pav::TpaDownloadInvitation& a, const pav::TpaDownloadInvitation& b);
bool comparePendingGroupInvitations(const pav::PendingGroupInvitation& a, const pav::PendingGroupInvitation& b);
bool compareSentPendingGroupInvitations(const pav::SentPendingGroupInvitation& a,
                                        const pav::SentPendingGroupInvitation& b);

// The record in a variant of its registered type ("pav::PendingContact" ...).
template <class T>
QVariant recordToVariant(const T& record) {
    return pav::variantOf(record);
}
// The item type of a row holding a T.
template <class T>
const char* variantTypeName() {
    return QMetaType::typeName(pav::metaTypeId<T>());
}

// "Pending" for New and Accepted, "Invitation declined" for Rejected, else empty.
QString pendingContactStatusText(const pav::PendingContact& invitation);

// Contact invitations (the received ones), application invitations, then received group
// invitations. The model is the caller's.
InvitationSections* receivedInvitationsModel(const iface::ObservableList<pav::PendingContact>& contacts,
                                             const iface::ObservableList<pav::TpaDownloadInvitation>& applications,
                                             const iface::ObservableList<pav::PendingGroupInvitation>& groups);
// Contact invitations (the sent ones and the accepted received ones), then sent group invitations.
InvitationSections* sentInvitationsModel(const iface::ObservableList<pav::PendingContact>& contacts,
                                         const iface::ObservableList<pav::SentPendingGroupInvitation>& groups);

}  // namespace pavui

#endif
