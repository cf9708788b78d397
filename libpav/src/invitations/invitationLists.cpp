#include "pavui/invitations/invitationLists.h"

#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"

#include <QtCore/QCoreApplication>

namespace pavui {
namespace {

const QString st_contactInvites = QStringLiteral("header_pav_invites");
const QString st_appRequests = QStringLiteral("header_app_requests");
const QString st_groupInvites = QStringLiteral("header_group_invites");

using Sections = iface::WritableMap<QString, InvitationSections::Items>;

// A kind's invitations newest first, as record variants.
template <class T>
InvitationSections::Items prv_section(const iface::ObservableList<T>& source, bool (*newerFirst)(const T&, const T&)) {
    return iface::transform<T, QVariant>(iface::sort<T>(source, newerFirst), &recordToVariant<T>);
}

// Every key is listed; a key without a section reads as an empty one and stays hidden.
InvitationSections* prv_model(const Sections::Handle& sections) {
    auto keys = iface::WritableList<QString>::create();
    for (const QString& key : {st_contactInvites, st_appRequests, st_groupInvites}) keys->append(key);
    return InvitationSections::create(keys, sections, true, iface::IdentityMap<QString>::create());
}

}  // namespace

bool comparePendingContacts(const pav::PendingContact& a, const pav::PendingContact& b) {
    return qint64(b.timestamp()) < qint64(a.timestamp());
}

bool compareTpaDownloadInvitations(const pav::TpaDownloadInvitation& a, const pav::TpaDownloadInvitation& b) {
    return b.timestamp().toLongLong() < a.timestamp().toLongLong();
}

bool comparePendingGroupInvitations(const pav::PendingGroupInvitation& a, const pav::PendingGroupInvitation& b) {
    return qint64(b.timestamp()) < qint64(a.timestamp());
}

bool compareSentPendingGroupInvitations(const pav::SentPendingGroupInvitation& a,
                                        const pav::SentPendingGroupInvitation& b) {
    return b.timestamp() < a.timestamp();
}

QString pendingContactStatusText(const pav::PendingContact& invitation) {
    switch (unsigned(invitation.status())) {
    case pav::PendingContactStatus::New:
    case pav::PendingContactStatus::Accepted: return QCoreApplication::translate("QObject", "Pending");
    case pav::PendingContactStatus::Rejected: return QCoreApplication::translate("QObject", "Invitation declined");
    default: return QString();
    }
}

InvitationSections* receivedInvitationsModel(const iface::ObservableList<pav::PendingContact>& contacts,
                                             const iface::ObservableList<pav::TpaDownloadInvitation>& applications,
                                             const iface::ObservableList<pav::PendingGroupInvitation>& groups) {
    auto sections = Sections::create();
    sections->set(st_appRequests, prv_section(applications, &compareTpaDownloadInvitations));
    sections->set(st_contactInvites, prv_section(contacts, &comparePendingContacts));
    sections->set(st_groupInvites, prv_section(groups, &comparePendingGroupInvitations));
    return prv_model(sections);
}

InvitationSections* sentInvitationsModel(const iface::ObservableList<pav::PendingContact>& contacts,
                                         const iface::ObservableList<pav::SentPendingGroupInvitation>& groups) {
    auto sections = Sections::create();
    sections->set(st_contactInvites, prv_section(contacts, &comparePendingContacts));
    sections->set(st_groupInvites, prv_section(groups, &compareSentPendingGroupInvitations));
    return prv_model(sections);
}

}  // namespace pavui
