// The user's contact invitations, sent and received, mirrored from the core's list "pendingContact"
// while some view holds it, and the invitation requests, whose results arrive with the core's list
// changes. Security answers and invitation texts never reach the log. UI thread only.
#ifndef PAV_REQUESTMANAGER_H
#define PAV_REQUESTMANAGER_H

#include "iface/LazyInstance.h"
#include "iface/ObservableListImpl.h"
#include "pav/EmailInvitationProperties.h"
#include "pav/InvitationAcceptance.h"
#include "pav/InvitationDeletion.h"
#include "pav/InvitationProperties.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/PendingContact.h"
#include "pav/Requests.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pav {

class RequestManager : public QObject {
    Q_OBJECT
public:
    using List = LiveList<PendingContact, QString>;
    using PendingContacts = iface::ObservableList<PendingContact, iface::ObservableListImpl<PendingContact>>;

    enum PendingContactFilter { All = 0, Received = 1, Sent = 2 };
    Q_ENUM(PendingContactFilter)

    // Makes no list and sends nothing.
    explicit RequestManager(QSharedPointer<ListApiMultiplexer> multiplexer);

    // All: the list; Received: incoming and not accepted; Sent (and any other value): the rest.
    // Each call makes a new view.
    PendingContacts pendingContacts(int filter);
    // Tracked: the invitation of the invitation-id URI; a default record when none.
    PendingContact pendingContact(const QString& id);
    // Tracked: true until the whole list arrived.
    bool isLoading();

    void sendContactInvitation(const InvitationProperties& properties);
    void inviteUsingEcoID(const InvitationProperties& properties);
    void sendEmailInvitation(const EmailInvitationProperties& properties);
    void acceptInvitation(const InvitationAcceptance& acceptance);
    void deleteInvitation(const InvitationDeletion& deletion);
    void markRead(const QString& id);

    // The list while a view keeps it; else a new one that asks for the whole list.
    List::Handle pendingContactList();
    List::Handle createPendingContactList();

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::LazyInstance<List> m_list;
};

}  // namespace pav

#endif
